// The DCL parser, by recursive descent over the lexer's tokens.
//
//   file       := { "@include" string | definition | ";" }
//   definition := name ":" name { ":" name } "{" body "}"
//   body       := { name "=" value ";" | name ";" | ":" name { ":" name } ( "{" body "}" | ";" ) | ";" }
//   value      := string | integer | real | reserved word
#include "platform/cad/dcl/parser.h"

#include <array>

#include "platform/cad/dcl/lexer.h"

namespace cad::dcl {

namespace {

// Deeper nesting than any dialog needs; keeps hostile input off the stack.
constexpr int max_depth = 64;

constexpr std::array<std::string_view, 23> reserved_words = {
    "true", "false", "left", "right", "top", "bottom", "centered", "horizontal", "vertical",
    "none", "dialog_line", "dialog_foreground", "dialog_background", "graphics_background",
    "graphics_foreground", "black", "red", "yellow", "green", "cyan", "blue", "magenta",
    "white",
};

class Parser {
public:
    Parser(std::string_view text, const std::string &file, Module &module, const IncludeHandler &include,
           std::vector<Error> *faults)
        : lexer_(text), file_(file), module_(module), include_(include), faults_(faults)
    {
        advance();
    }

    std::optional<Error> run()
    {
        while (!error_ && token_.kind != TokenKind::End) {
            if (token_.kind == TokenKind::Include)
                include_item();
            else if (token_.kind == TokenKind::Semicolon)
                advance();
            else if (token_.kind == TokenKind::Name)
                definition();
            else
                unexpected();
        }
        return error_;
    }

private:
    void advance()
    {
        token_ = lexer_.next();
        if (token_.kind == TokenKind::Error && !error_)
            fail(token_.line, token_.text);
    }

    void fail(int line, std::string message)
    {
        if (!error_)
            error_ = Error{file_, line, std::move(message)};
    }

    void unexpected()
    {
        if (token_.kind != TokenKind::Error)
            fail(token_.line, "syntax error: unexpected " + describe(token_));
    }

    bool expect(TokenKind kind, const char *what)
    {
        if (error_)
            return false;
        if (token_.kind != kind) {
            if (token_.kind != TokenKind::Error)
                fail(token_.line, std::string("syntax error: expected ") + what + ", found " + describe(token_));
            return false;
        }
        advance();
        return true;
    }

    void include_item()
    {
        int line = token_.line;
        advance();
        if (error_)
            return;
        if (token_.kind != TokenKind::String) {
            unexpected();
            return;
        }
        std::string name = token_.text;
        if (!include_) {
            fail(line, "cannot include \"" + name + "\" here");
            return;
        }
        if (auto e = include_(name, line)) {
            error_ = std::move(e);
            return;
        }
        advance();
    }

    // After the first ":" of a prototype list: name { ":" name }.
    bool prototype_list(std::vector<std::string> &out)
    {
        for (;;) {
            if (error_)
                return false;
            if (token_.kind != TokenKind::Name) {
                expect(TokenKind::Name, "a tile name");
                return false;
            }
            out.push_back(token_.text);
            advance();
            if (token_.kind != TokenKind::Colon)
                return !error_;
            advance();
        }
    }

    void definition()
    {
        auto def = std::make_shared<Definition>();
        def->name = token_.text;
        def->file = file_;
        def->line = token_.line;
        advance();
        if (!expect(TokenKind::Colon, "\":\" after a tile name"))
            return;
        if (!prototype_list(def->prototypes))
            return;
        if (!expect(TokenKind::LeftBrace, "\"{\""))
            return;
        body(def->attributes, def->children, 1);
        if (error_)
            return;
        auto found = module_.definitions.find(def->name);
        if (found != module_.definitions.end()) {
            fail(def->line, "tile \"" + def->name + "\" is already defined in \"" + found->second->file +
                                "\" at line " + std::to_string(found->second->line));
            return;
        }
        module_.order.push_back(def->name);
        module_.definitions.emplace(def->name, std::move(def));
    }

    // Parses up to and including the closing brace.
    void body(std::vector<Attribute> &attributes, std::vector<Reference> &children, int depth)
    {
        if (depth > max_depth) {
            fail(token_.line, "tiles nested too deeply");
            return;
        }
        while (!error_) {
            switch (token_.kind) {
            case TokenKind::RightBrace:
                advance();
                return;
            case TokenKind::Semicolon:
                advance();
                break;
            case TokenKind::Name:
                named_item(attributes, children);
                break;
            case TokenKind::Colon:
                anonymous_tile(children, depth);
                break;
            case TokenKind::End:
                fail(token_.line, "syntax error: \"}\" missing at end of file");
                return;
            default:
                unexpected();
                return;
            }
        }
    }

    // "name = value;" or "name;".
    void named_item(std::vector<Attribute> &attributes, std::vector<Reference> &children)
    {
        Token name = token_;
        advance();
        if (error_)
            return;
        if (token_.kind == TokenKind::Semicolon) {
            Reference ref;
            ref.prototypes.push_back(name.text);
            ref.line = name.line;
            children.push_back(std::move(ref));
            advance();
            return;
        }
        if (token_.kind != TokenKind::Equals) {
            if (token_.kind != TokenKind::Error)
                fail(token_.line, "syntax error: expected \"=\" or \";\" after \"" + name.text + "\", found " +
                                      describe(token_));
            return;
        }
        advance();
        if (error_)
            return;
        Attribute attr;
        attr.name = name.text;
        attr.line = name.line;
        switch (token_.kind) {
        case TokenKind::String: attr.value = {ValueKind::String, token_.text}; break;
        case TokenKind::Integer: attr.value = {ValueKind::Integer, token_.text}; break;
        case TokenKind::Real: attr.value = {ValueKind::Real, token_.text}; break;
        case TokenKind::Name:
            if (!is_reserved_word(token_.text)) {
                std::string what = "value \"" + token_.text + "\" of attribute \"" + name.text +
                                   "\" is not a string, a number or a reserved word";
                if (!faults_) {
                    fail(token_.line, what);
                    return;
                }
                faults_->push_back({file_, token_.line, what + "; it is taken as \"" + token_.text + "\""});
                attr.value = {ValueKind::String, token_.text};
                break;
            }
            attr.value = {ValueKind::Word, token_.text};
            break;
        default:
            if (token_.kind != TokenKind::Error)
                fail(token_.line, "syntax error: expected a value for \"" + name.text + "\", found " +
                                      describe(token_));
            return;
        }
        advance();
        if (!expect(TokenKind::Semicolon, "\";\" after the value"))
            return;
        for (auto &a : attributes) {
            if (a.name == attr.name) {
                // The last assignment in one tile wins.
                a = std::move(attr);
                return;
            }
        }
        attributes.push_back(std::move(attr));
    }

    void anonymous_tile(std::vector<Reference> &children, int depth)
    {
        Reference ref;
        ref.line = token_.line;
        advance();
        if (!prototype_list(ref.prototypes))
            return;
        if (token_.kind == TokenKind::Semicolon) {
            advance();
        } else {
            if (!expect(TokenKind::LeftBrace, "\"{\""))
                return;
            ref.has_body = true;
            body(ref.attributes, ref.children, depth + 1);
            if (error_)
                return;
        }
        children.push_back(std::move(ref));
    }

    Lexer lexer_;
    const std::string &file_;
    Module &module_;
    const IncludeHandler &include_;
    Token token_;
    std::optional<Error> error_;
    std::vector<Error> *faults_;
};

}  // namespace

bool is_reserved_word(std::string_view word)
{
    for (auto w : reserved_words)
        if (w == word)
            return true;
    return false;
}

std::optional<Error> parse(std::string_view text, const std::string &file, Module &module,
                           const IncludeHandler &include, std::vector<Error> *faults)
{
    return Parser(text, file, module, include, faults).run();
}

}  // namespace cad::dcl
