// PluralForms is a catalogue's plural rule: the number of forms and the C expression that picks
// one for a count, as a catalogue's header gives them ("nplurals=3; plural=(n%10==1 &&
// n%100!=11 ? 0 : ...);"). The expression is read once into a small tree and evaluated for each
// count. It comes from a file, so it is bounded: at most kMaxNodes operations nested at most
// kMaxDepth deep, only `n`, decimal numbers, parentheses and the operators gettext uses
// (! * / % + - < <= > >= == != && || ?:); a division by zero picks form 0 and an index out of
// range picks the last form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn {

class PluralForms {
public:
    static constexpr int kMaxForms = 6;
    static constexpr size_t kMaxNodes = 200;
    static constexpr int kMaxDepth = 40;

    // English's rule: two forms, the second for every count but 1.
    PluralForms();
    // The rule of a header's Plural-Forms value; empty with `error` set when it is not one.
    static std::optional<PluralForms> Parse(std::string_view value, std::string& error);

    int count() const { return count_; }
    // The form for `n`, from 0 to count() - 1.
    int Index(unsigned long n) const;

    struct Node {
        enum class Op : uint8_t {
            Number,
            N,
            Not,
            Mul,
            Div,
            Mod,
            Add,
            Sub,
            Less,
            LessEq,
            More,
            MoreEq,
            Eq,
            NotEq,
            And,
            Or,
            If
        };
        Op op = Op::Number;
        unsigned long value = 0;
        int a = -1, b = -1, c = -1;  // operands, by index
    };

private:
    unsigned long Evaluate(int node, unsigned long n) const;

    int count_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
};

}  // namespace Quarn
