// The editing commands' work that grows with what they edit:
//   - convert_mtext_contents on a multiline text of 64 KB of mixed Arabic,
//     Latin and number words in group 3 chunks of 250, beside
//     to_drawing_text on the same bytes (target: within 2 times);
//   - DDATTE's opening work (the attributes counted, their values and the
//     definition's prompts read) for blocks of 10 and 1 000 attributes
//     (target: within 150 times, which only work linear in the count meets).
// The report ends with both ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "edit/attribute_pages.h"
#include "edit/ddatte_command.h"
#include "edit/mtext_contents.h"
#include "engine/conversion.h"
#include "engine/keyboard.h"
#include "host/owners.h"
#include "platform/cad/db/database.h"
#include "platform/cad/session/session.h"
#include "platform/win/win_state.h"

namespace {

constexpr std::size_t mtext_size = 64 * 1024;
constexpr std::size_t chunk_size = 250;

// 64 KB of code page 1256 words: Arabic, Latin and numbers, mixed.
const std::string &mixed_text()
{
    static const std::string text = [] {
        const std::string arabic = "\xC8\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD3\xD5\xD8\xDA\xDD\xDE\xDF"
                                   "\xE1\xE3\xE4\xE5\xE6\xED\xC7\xE1\xC7";
        const std::string latin = "abcdefghijklmnopqrstuvwxyz";
        std::mt19937 random(11);
        auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        std::string out;
        while (out.size() < mtext_size) {
            int kind = static_cast<int>(pick(5));
            std::size_t length = 2 + pick(7);
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(kind < 3    ? arabic[pick(arabic.size())]
                              : kind == 3 ? latin[pick(latin.size())]
                                          : static_cast<char>('0' + pick(10)));
            out.push_back(' ');
        }
        out.resize(mtext_size);
        return out;
    }();
    return text;
}

void make(resbuf *list)
{
    ListOwner owner(list);
    ads_entmake(owner.get());
}

void fresh_drawing()
{
    cad::session::reset();
    win::reset();
    // One Windows call a conversion, whatever the size: left out.
    keyboard_switch_suppressed = true;
    neutral_direction = 1;
}

// The MTEXT's data list as the host gives it: -1, 0 and the chunks.
resbuf *mtext_list(const ads_name mtext)
{
    const std::string &text = mixed_text();
    ListOwner list(ads_buildlist(-1, mtext, RTDXF0, "MTEXT", 0));
    resbuf *tail = list.get()->rbnext;
    std::size_t at = 0;
    for (; text.size() - at > chunk_size; at += chunk_size) {
        tail->rbnext = ads_buildlist(3, text.substr(at, chunk_size).c_str(), 0);
        tail = tail->rbnext;
    }
    tail->rbnext = ads_buildlist(1, text.substr(at).c_str(), 0);
    return list.release();
}

void BM_ConvertMtextContents(benchmark::State &state)
{
    fresh_drawing();
    ads_point at = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "MTEXT", 10, at, 1, "x", 0));
    ads_name mtext;
    ads_entlast(mtext);
    for (auto _ : state) {
        state.PauseTiming();
        resbuf *list = mtext_list(mtext);
        state.ResumeTiming();
        benchmark::DoNotOptimize(convert_mtext_contents(&list, mtext_to_drawing));
        state.PauseTiming();
        ads_relrb(list);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mtext_size));
}

void BM_ToDrawingText(benchmark::State &state)
{
    fresh_drawing();
    const std::string &text = mixed_text();
    std::vector<char> buffer(2 * text.size() + 1);
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        to_drawing_text(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mtext_size));
}

// A block of n attributes with Arabic prompts and an INSERT of it with
// Arabic values; the INSERT's name.
void block_of(int n, ads_name insert)
{
    fresh_drawing();
    ads_point base = {0, 0, 0};
    char prompt[64], tag[32];
    make(ads_buildlist(RTDXF0, "BLOCK", 2, "B", 70, 2, 10, base, 0));
    for (int i = 1; i <= n; ++i) {
        std::snprintf(prompt, sizeof prompt, "\x7F\x9D\x7F\xA5\x7F\xB6 %d", i);
        std::snprintf(tag, sizeof tag, "T%d", i);
        make(ads_buildlist(RTDXF0, "ATTDEF", 10, base, 40, 0.2, 1, "", 3, prompt, 2, tag, 70, 0, 0));
    }
    make(ads_buildlist(RTDXF0, "ENDBLK", 0));
    make(ads_buildlist(RTDXF0, "INSERT", 66, 1, 2, "B", 10, base, 0));
    for (int i = 1; i <= n; ++i) {
        std::snprintf(tag, sizeof tag, "T%d", i);
        make(ads_buildlist(RTDXF0, "ATTRIB", 10, base, 40, 0.2, 1, "\x7F\xA4\x7F\xE5 12", 2, tag,
                           70, 0, 0));
    }
    make(ads_buildlist(RTDXF0, "SEQEND", 0));
    ads_entlast(insert);
}

void BM_DdatteOpening(benchmark::State &state)
{
    ads_name insert;
    block_of(static_cast<int>(state.range(0)), insert);
    for (auto _ : state) {
        int count = count_attributes(insert);
        bool ready = allocate_attribute_slots(count) && load_attribute_values(insert) &&
                     load_attribute_prompts("B") == RTNORM;
        benchmark::DoNotOptimize(ready);
        free_attribute_slots();
    }
}

// Five runs each, the medians compared: a shared machine's other work
// moves single runs.
BENCHMARK(BM_ConvertMtextContents)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ToDrawingText)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DdatteOpening)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    return run_with_ratios(argc, argv,
                           {{"convert_mtext_contents / to_drawing_text on 64 KB", "BM_ConvertMtextContents",
                             "BM_ToDrawingText", 2},
                            {"DDATTE opening, 1 000 attributes / 10", "BM_DdatteOpening/1000",
                             "BM_DdatteOpening/10", 150}});
}
