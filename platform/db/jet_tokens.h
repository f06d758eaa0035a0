#pragma once
// The tokens of a Jet SQL statement and their SQLite rendering.
#include <string>
#include <string_view>
#include <vector>

namespace db::jet {

enum class TokenKind {
    Word,      // a bare identifier or keyword, as written
    Name,      // a [bracketed] identifier; text is the name without brackets
    String,    // a text literal; text is the value (quotes removed, doubled quotes undone)
    Number,    // a numeric literal, as written
    Date,      // a #…# literal; text is its canonical stored form "yyyy-mm-dd hh:mm:ss"
    Symbol,    // an operator or punctuation: ( ) , . ; * / + - & = <> < > <= >= ||
    Identity,  // @@IDENTITY
    Parameter, // a placeholder ":name" whose value is bound, kept as written
};

struct Token {
    TokenKind kind;
    std::string text;
};

// Throws UnsupportedSqlError with the message and the statement it concerns.
[[noreturn]] void fail(const std::string& message, std::string_view sql);
// Throws UnsupportedSqlError for a construct the translator does not know; the message names it.
[[noreturn]] void unsupported(const std::string& construct, std::string_view sql);

// Splits a statement into tokens. Throws UnsupportedSqlError for an unterminated literal or name, an
// impossible date, a NUL anywhere, or a character that has no meaning in Jet SQL.
std::vector<Token> tokenize(std::string_view sql);

// The "yyyy-mm-dd hh:mm:ss" form of the inside of a #…# literal: m/d/yyyy with an optional time
// hh.mm[.ss] or hh:mm[:ss]. Throws UnsupportedSqlError naming the literal when it is not a real date.
std::string dateLiteralToIso(std::string_view inside);

bool isWord(const Token& t, std::string_view word);  // case-insensitive
bool isSymbol(const Token& t, std::string_view symbol);
// The identifier a Word or Name stands for; empty for other tokens.
std::string_view identifier(const Token& t);
bool sameIdentifier(std::string_view a, std::string_view b);  // identifiers compare ignoring case
// A keyword that structures a statement (SELECT, FROM, AND, ON, AS, …): never a function name, never an
// operand of an expression.
bool isClauseWord(const Token& t);

// SQLite text of a token sequence, one blank between tokens except around "." and inside parentheses.
// A [name] is written "name": with double-quoted texts switched off on the connection it is always a name.
std::string render(const std::vector<Token>& tokens);

}  // namespace db::jet
