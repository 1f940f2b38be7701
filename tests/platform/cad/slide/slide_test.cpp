// Slide files and libraries: the records as the format defines them, round
// trips through the writer, damaged input, scaling into a tile and finding
// slides by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <random>

#include "platform/cad/slide/slide_files.h"
#include "platform/cad/slide/slide_image.h"
#include "platform/cad/slide/slide_reader.h"
#include "platform/cad/slide/slide_writer.h"

namespace cad::slide {
namespace {

// Bytes of a slide built by hand, two-byte fields in the given order.
class RawSlide {
public:
    explicit RawSlide(bool low_first) : low_(low_first)
    {
        bytes_.append("AutoCAD Slide\r\n\x1a", 16);
        bytes_.push_back('\0');
        byte(86);
        byte(2);
        word(639);
        word(479);
        // 1.3333333 scaled by ten million, always the low byte first.
        unsigned aspect = 13333333;
        for (int i = 0; i < 4; ++i)
            byte(aspect >> (8 * i));
        word(2);
        word(0x1234);
    }
    RawSlide &byte(unsigned b)
    {
        bytes_.push_back(static_cast<char>(b & 0xFF));
        return *this;
    }
    RawSlide &word(unsigned w)
    {
        return low_ ? byte(w).byte(w >> 8) : byte(w >> 8).byte(w);
    }
    RawSlide &record(unsigned type, int low) { return word(type << 8 | (static_cast<unsigned>(low) & 0xFF)); }
    const std::string &bytes() const { return bytes_; }

private:
    bool low_;
    std::string bytes_;
};

std::string sample_records(bool low_first)
{
    RawSlide s(low_first);
    s.record(0xFF, 7);                                  // colour 7
    s.word(572).word(292).word(0).word(0);              // vector 572,292 -> 0,0; last = 572,292
    s.record(0xFE, -2).byte(static_cast<unsigned>(-3)); // 572,292 -> 570,289; last = 570,289
    s.record(0xFB, 10).byte(5).byte(static_cast<unsigned>(-1)).byte(0);  // 580,294 -> 569,289; last = 580,294
    s.record(0xFF, 1);                                  // colour 1
    s.record(0xFD, 0).word(3).word(0xFFFF);             // fill of 3 vertices begins
    s.record(0xFD, 0).word(0).word(0);
    s.record(0xFD, 0).word(10).word(0);
    s.record(0xFD, 0).word(10).word(10);
    s.record(0xFD, 0).word(0).word(0xFFFF);             // fill ends
    s.record(0xFE, 1).byte(1);                          // 580,294 -> 581,295
    s.record(0xFC, 0);
    return s.bytes();
}

const std::vector<Element> sample_elements = {
    {Element::Vector, 7, {{572, 292}, {0, 0}}},
    {Element::Vector, 7, {{572, 292}, {570, 289}}},
    {Element::Vector, 7, {{580, 294}, {569, 289}}},
    {Element::Fill, 1, {{0, 0}, {10, 0}, {10, 10}}},
    {Element::Vector, 1, {{580, 294}, {581, 295}}},
};

TEST(SlideReader, RecordsInBothByteOrders)
{
    for (bool low_first : {true, false}) {
        ReadResult r = read_slide(sample_records(low_first));
        ASSERT_TRUE(r.slide) << r.error;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.slide->order, low_first ? ByteOrder::LowFirst : ByteOrder::HighFirst);
        EXPECT_EQ(r.slide->high_x, 639);
        EXPECT_EQ(r.slide->high_y, 479);
        EXPECT_NEAR(r.slide->aspect, 1.3333333, 1e-9);
        EXPECT_EQ(r.slide->hardware_fill, 2);
        EXPECT_EQ(r.slide->level, 2);
        EXPECT_EQ(r.slide->elements, sample_elements);
    }
}

TEST(SlideReader, OldHeader)
{
    std::string bytes("AutoCAD Slide\r\n\x1a", 16);
    bytes.push_back('\0');
    bytes += "\x38\x01";            // type 56, level 1
    bytes += std::string("\x3C\x02\x24\x01", 4);  // 572 x 292
    double aspect = 1.5;
    char raw[8];
    std::memcpy(raw, &aspect, 8);
    bytes.append(raw, 8);
    bytes += std::string("\x00\x00\x00", 3);      // hardware fill, filler
    bytes += std::string("\x07\xFF\x0A\x00\x14\x00\x1E\x00\x28\x00\x00\xFC", 12);
    ReadResult r = read_slide(bytes);
    ASSERT_TRUE(r.slide) << r.error;
    EXPECT_EQ(r.slide->level, 1);
    EXPECT_EQ(r.slide->high_x, 572);
    EXPECT_DOUBLE_EQ(r.slide->aspect, 1.5);
    EXPECT_EQ(r.slide->elements, (std::vector<Element>{{Element::Vector, 7, {{10, 20}, {30, 40}}}}));
}

TEST(SlideReader, DamagedSlidesAreRefusedOrCutShort)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool has_slide;
        const char *error;
    };
    std::string good = sample_records(true);
    std::string bad_test = good;
    bad_test[29] = 0x55;
    std::string bad_record = good.substr(0, 31) + std::string("\x00\x90", 2);
    std::string bad_level = good;
    bad_level[18] = 7;
    const Case cases[] = {
        {"empty", "", false, "not a slide file"},
        {"not a slide", "AutoCAD Slide Library 1.0\r\n\x1a", false, "not a slide file"},
        {"header cut", good.substr(0, 25), false, "slide header cut short"},
        {"bad test number", bad_test, false, "slide header has no valid test number"},
        {"unknown level", bad_level, false, "unknown slide level 7"},
        {"unknown record", bad_record, true, "unknown slide record 144"},
        {"no end record", good.substr(0, good.size() - 2), true, "slide ends without its end record"},
        {"cut inside a vector", good.substr(0, 37), true, "slide ends inside a vector"},
    };
    for (const auto &c : cases) {
        ReadResult r = read_slide(c.bytes);
        EXPECT_EQ(r.slide.has_value(), c.has_slide) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    // Every prefix and any noise is read safely; what a prefix keeps is a
    // prefix of the whole.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        ReadResult r = read_slide(std::string_view(good).substr(0, n));
        if (r.slide) {
            ASSERT_LE(r.slide->elements.size(), sample_elements.size());
            EXPECT_TRUE(std::equal(r.slide->elements.begin(), r.slide->elements.end(), sample_elements.begin()));
        }
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string noisy = good;
        for (int i = 0; i < 4; ++i)
            noisy[31 + random() % (noisy.size() - 31)] = static_cast<char>(random());
        (void)read_slide(noisy);
    }
}

TEST(SlideReader, OffsetsThatLeaveTheSlideAreRefused)
{
    // Offsets move the last point; summed without bound a long run of them
    // would overflow, so a point that leaves 0..32767 stops the reading,
    // keeping what came before.
    struct Case {
        const char *what;
        int start_x, start_y;
        unsigned type;
        int low, b1, b2, b3;
    };
    const Case cases[] = {
        {"offset vector past the right", 32700, 10, 0xFB, 127, 0, 0, 0},
        {"offset vector's end below", 10, 10, 0xFB, 0, 0, 0, -11},
        {"common endpoint left of 0", 5, 10, 0xFE, -6, 0, 0, 0},
        {"common endpoint over the top", 5, 32767, 0xFE, 0, 1, 0, 0},
    };
    for (const Case &c : cases) {
        RawSlide s(true);
        s.record(0xFF, 7).word(static_cast<unsigned>(c.start_x)).word(static_cast<unsigned>(c.start_y)).word(0).word(0);
        s.record(c.type, c.low).byte(static_cast<unsigned>(c.b1));
        if (c.type == 0xFB)
            s.byte(static_cast<unsigned>(c.b2)).byte(static_cast<unsigned>(c.b3));
        s.record(0xFC, 0);
        ReadResult r = read_slide(s.bytes());
        ASSERT_TRUE(r.slide) << c.what;
        EXPECT_EQ(r.error, "slide vector leaves the slide's coordinates") << c.what;
        EXPECT_EQ(r.slide->elements.size(), 1u) << c.what;
    }
    // A negative fill vertex, which no writer could give back, is refused too.
    RawSlide fill(true);
    fill.record(0xFD, 0).word(3).word(0xFFFF).record(0xFD, 0).word(0xFFF0).word(5);
    EXPECT_EQ(read_slide(fill.bytes()).error, "slide fill leaves the slide's coordinates");
}

TEST(SlideWriter, FillsKeepEveryVertexOrAreRefused)
{
    Slide s;
    s.high_x = s.high_y = 100;
    std::vector<Point> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({i * 10, i % 2 ? 50 : 0});
    s.elements = {{Element::Fill, 2, ten}};
    WriteResult w = write_slide(s);
    ASSERT_TRUE(w.ok()) << w.error;
    ReadResult r = read_slide(w.bytes);
    ASSERT_TRUE(r.slide);
    EXPECT_EQ(r.slide->elements, s.elements);

    s.elements[0].points.push_back({0, 99});
    w = write_slide(s);
    EXPECT_EQ(w.error, "a solid fill of 11 vertices (a slide holds at most 10)");
    EXPECT_TRUE(w.bytes.empty());
    LibraryResult lib = write_library({{"big", s}});
    EXPECT_EQ(lib.error, "slide \"big\": a solid fill of 11 vertices (a slide holds at most 10)");
}

Slide drawing(ByteOrder order)
{
    Slide s;
    s.high_x = 1023;
    s.high_y = 767;
    s.aspect = 1.3333333;
    s.order = order;
    s.elements = {
        {Element::Vector, 7, {{0, 0}, {1023, 767}}},
        {Element::Vector, 7, {{0, 0}, {100, 5}}},        // shares the last point
        {Element::Vector, 3, {{110, 10}, {120, -8 + 20}}},  // small offsets
        {Element::Vector, 3, {{800, 700}, {12, 30}}},    // far away
        {Element::Fill, 5, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}},
        {Element::Vector, 5, {{10, 10}, {9, 9}}},
        {Element::Vector, 250, {{32767, 32767}, {0, 32767}}},
    };
    return s;
}

TEST(SlideWriter, RoundTripsInBothOrdersWholeOrCompact)
{
    for (ByteOrder order : {ByteOrder::LowFirst, ByteOrder::HighFirst}) {
        for (bool compact : {true, false}) {
            Slide s = drawing(order);
            std::string bytes = write_slide(s, {compact}).bytes;
            ReadResult r = read_slide(bytes);
            ASSERT_TRUE(r.slide) << r.error;
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.slide->order, order);
            EXPECT_EQ(r.slide->high_x, 1023);
            EXPECT_EQ(r.slide->high_y, 767);
            EXPECT_NEAR(r.slide->aspect, 1.3333333, 1e-7);
            EXPECT_EQ(r.slide->elements, s.elements) << "compact " << compact;
        }
    }
    // The compact form really is smaller.
    EXPECT_LT(write_slide(drawing(ByteOrder::LowFirst), {true}).bytes.size(),
              write_slide(drawing(ByteOrder::LowFirst), {false}).bytes.size());
}

TEST(SlideWriter, CoordinatesOutsideTheFormatAreClamped)
{
    Slide s;
    s.high_x = 100;
    s.high_y = 100;
    s.elements = {{Element::Vector, 300, {{-5, 40000}, {50, 50}}}};
    ReadResult r = read_slide(write_slide(s).bytes);
    ASSERT_TRUE(r.slide);
    EXPECT_EQ(r.slide->elements, (std::vector<Element>{{Element::Vector, 255, {{0, 32767}, {50, 50}}}}));
}

std::vector<NamedSlide> three_slides()
{
    std::vector<NamedSlide> slides;
    for (int i = 0; i < 3; ++i) {
        Slide s = drawing(i == 1 ? ByteOrder::HighFirst : ByteOrder::LowFirst);
        s.elements.resize(static_cast<std::size_t>(i + 1));
        slides.push_back({i == 0 ? "logo" : i == 1 ? "ROMANS" : "font_preview_31_characters_long", s});
    }
    return slides;
}

TEST(SlideLibrary, DirectoryAndSlidesByName)
{
    LibraryResult lib = write_library(three_slides());
    ASSERT_TRUE(lib.ok()) << lib.error;
    EXPECT_TRUE(is_library(lib.bytes));
    Directory dir = read_directory(lib.bytes);
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(dir.entries.size(), 3u);
    EXPECT_EQ(dir.entries[0].name, "logo");
    EXPECT_EQ(dir.entries[0].offset, 32u + 4 * 36);
    EXPECT_EQ(dir.entries[2].name, "font_preview_31_characters_long");
    struct Want {
        const char *name;
        std::size_t elements;
    };
    for (const Want &w : {Want{"LOGO", 1}, Want{"romans", 2}, Want{"Font_Preview_31_Characters_Long", 3}}) {
        ReadResult r = read_library_slide(lib.bytes, w.name);
        ASSERT_TRUE(r.slide) << w.name << ": " << r.error;
        EXPECT_EQ(r.slide->elements.size(), w.elements) << w.name;
    }
    ReadResult missing = read_library_slide(lib.bytes, "absent");
    EXPECT_FALSE(missing.slide);
    EXPECT_EQ(missing.error, "no slide absent");
}

TEST(SlideLibrary, RefusedNamesAndDamagedLibraries)
{
    auto slides = three_slides();
    slides[2].name = "a_name_of_thirty_two_characters_";
    EXPECT_EQ(write_library(slides).error, "slide name \"a_name_of_thirty_two_characters_\" must have 1 to 31 characters");
    slides[2].name = "Logo";
    EXPECT_EQ(write_library(slides).error, "slide name \"Logo\" given twice");
    slides[2].name = "";
    EXPECT_FALSE(write_library(slides).ok());

    std::string lib = write_library(three_slides()).bytes;
    std::string bad_offset = lib;
    bad_offset[32 + 32 + 3] = 0x7F;  // the first slide far beyond the end
    EXPECT_EQ(read_library_slide(bad_offset, "logo").error, "slide logo lies outside the library");
    EXPECT_EQ(read_directory("not a library").error, "not a slide library");
    EXPECT_EQ(read_directory(lib.substr(0, 40)).error, "slide library directory cut short");
    // A directory cut short keeps the entries it has.
    EXPECT_EQ(read_directory(lib.substr(0, 32 + 36 + 10)).entries.size(), 1u);
    for (std::size_t n = 0; n <= lib.size(); n += 3)
        (void)read_library_slide(std::string_view(lib).substr(0, n), "ROMANS");
}

TEST(SlideImage, ScaledIntoTheRectangleKeepingItsShape)
{
    Slide s;
    s.high_x = 100;
    s.high_y = 100;
    s.aspect = 1.0;
    s.elements = {{Element::Vector, 3, {{0, 0}, {100, 100}}},
                  {Element::Fill, 4, {{0, 100}, {100, 100}, {50, 50}}}};
    struct Case {
        int x, y, w, h;
        ImageVector vector;
        std::vector<Point> fill;
    };
    const Case cases[] = {
        {0, 0, 51, 51, {0, 50, 50, 0, 3}, {{0, 0}, {50, 0}, {25, 25}}},
        {10, 20, 51, 51, {10, 70, 60, 20, 3}, {{10, 20}, {60, 20}, {35, 45}}},
        {0, 0, 101, 51, {25, 50, 75, 0, 3}, {{25, 0}, {75, 0}, {50, 25}}},   // centred across
        {0, 0, 51, 101, {0, 75, 50, 25, 3}, {{0, 25}, {50, 25}, {25, 50}}},  // centred down
    };
    for (const auto &c : cases) {
        ScaledSlide out = scale_slide(s, c.x, c.y, c.w, c.h);
        ASSERT_EQ(out.vectors.size(), 1u);
        EXPECT_EQ(out.vectors[0], c.vector) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        ASSERT_EQ(out.fills.size(), 1u);
        EXPECT_EQ(out.fills[0].points, c.fill);
        EXPECT_EQ(out.fills[0].color, 4);
    }
    EXPECT_TRUE(scale_slide(s, 0, 0, 0, 40).vectors.empty());
    EXPECT_TRUE(scale_slide(s, 0, 0, 40, -1).vectors.empty());
}

class SlideFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("qx_slide_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        write("qalamix.slb", write_library(three_slides()).bytes);
        write("single.sld", write_slide(drawing(ByteOrder::LowFirst)).bytes);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    FileFinder finder()
    {
        return [this](const std::string &name) -> std::optional<std::string> {
            auto p = dir_ / name;
            if (std::filesystem::exists(p))
                return p.string();
            return std::nullopt;
        };
    }
    std::filesystem::path dir_;
};

TEST_F(SlideFiles, SlidesByName)
{
    struct Case {
        const char *wanted;
        bool found;
        std::size_t elements;
        const char *error;
    };
    const Case cases[] = {
        {"qalamix(logo)", true, 1, ""},
        {"qalamix(romans)", true, 2, ""},
        {"single", true, 7, ""},
        {"single.sld", true, 7, ""},
        {"qalamix(none)", false, 0, "no slide none"},
        {"nolib(logo)", false, 0, "cannot find nolib.slb"},
        {"nothing", false, 0, "cannot find nothing.sld"},
        {"qalamix(", false, 0, "bad slide name \"qalamix(\""},
    };
    for (const auto &c : cases) {
        ReadResult r = load_slide(c.wanted, finder());
        EXPECT_EQ(r.slide.has_value(), c.found) << c.wanted;
        if (r.slide) {
            EXPECT_EQ(r.slide->elements.size(), c.elements) << c.wanted;
        }
        EXPECT_EQ(r.error, c.error) << c.wanted;
    }
}

TEST(SlideNames, ParsedIntoFileAndSlide)
{
    struct Case {
        const char *wanted;
        const char *file;
        const char *slide;
    };
    const Case good[] = {
        {"qalamix(logo)", "qalamix.slb", "logo"},
        {"lib.x(a)", "lib.x", "a"},
        {"name", "name.sld", ""},
        {"dir/name.sld", "dir/name.sld", ""},
    };
    for (const auto &c : good) {
        auto n = parse_slide_name(c.wanted);
        ASSERT_TRUE(n) << c.wanted;
        EXPECT_EQ(n->file, c.file);
        EXPECT_EQ(n->slide, c.slide);
    }
    for (const char *bad : {"", "(a)", "lib()", "lib(a", "lib(a)b", "a)", "lib(a(b))"})
        EXPECT_FALSE(parse_slide_name(bad)) << bad;
}

}  // namespace
}  // namespace cad::slide
