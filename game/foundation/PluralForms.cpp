/*
 * Turns a gettext plural rule into a flat vector of nodes and evaluates it for a count. Parse cuts
 * out the two fields and gives the expression to Reader, which appends each operation after its
 * operands and links them by index, so the root is the last node added. Inside Reader an index of
 * -1 means failure, and the first error stays while the calls unwind. Index then walks the tree
 * from the root and holds the result to the number of forms.
 */
#include "game/foundation/PluralForms.h"

#include <cctype>

namespace Quarn {

namespace {

using Op = PluralForms::Node::Op;

// Recursive descent over gettext's grammar, lowest precedence first:
// ternary ?:, ||, &&, == !=, < <= > >=, + -, * / %, unary !, primary (n, number, parentheses).
class Reader {
public:
    Reader(std::string_view text, std::vector<PluralForms::Node>& nodes) : text_(text), nodes_(nodes) {}

    int Whole(std::string& error) {
        int root = Ternary(0);
        Skip();
        // A complete expression may still leave text behind: "n 5" parses n, then stops at the 5
        // and is refused here.
        if (error_.empty() && at_ != text_.size()) error_ = "unexpected '" + std::string(1, text_[at_]) + "'";
        error = error_;
        return error_.empty() ? root : -1;
    }

private:
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool Eat(std::string_view token) {
        Skip();
        // at_ never passes the end of the text, so substr is valid even there and yields an empty
        // view that matches no token.
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    bool Fail(std::string message) {
        // Outer levels call Fail as well while unwinding. Keeping the first message reports the
        // real cause instead of, say, a missing ')' that follows from it.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    int Add(Op op, int a = -1, int b = -1, int c = -1, unsigned long value = 0) {
        // Once an error is set nothing more is added, so callers may pass on an operand of -1
        // without checking it first.
        if (!error_.empty()) return -1;
        if (nodes_.size() >= PluralForms::kMaxNodes) return Fail("too long"), -1;
        nodes_.push_back({op, value, a, b, c});
        return int(nodes_.size()) - 1;
    }
    // Also false after any earlier error, which ends further descent at once.
    bool Deep(int depth) { return depth > PluralForms::kMaxDepth ? Fail("nested too deep") : error_.empty(); }

    int Ternary(int depth) {
        if (!Deep(depth)) return -1;
        int test = Binary(0, depth);
        if (test < 0) return -1;
        if (!Eat("?")) return test;
        int yes = Ternary(depth + 1);
        if (!Eat(":")) return Fail("'?' without ':'"), -1;
        // Reading the last branch as another ternary makes the operator group to the right: "a ? 0
        // : b ? 1 : 2" is a ? 0 : (b ? 1 : 2). Each link of such a chain costs one level of depth.
        int no = Ternary(depth + 1);
        return Add(Op::If, test, yes, no);
    }

    // Levels 0..5: || && (== !=) (< <= > >=) (+ -) (* / %).
    // The depth counts parentheses, '!' and '?:' only: each adds a bounded number of frames.
    int Binary(int level, int depth) {
        if (level == 6) return Unary(depth);
        int left = Binary(level + 1, depth);
        for (;;) {
            Op op;
            if (!Match(level, op)) return left;
            int right = Binary(level + 1, depth);
            // The result becomes the left operand of the next round, so equal operators group to
            // the left: 9-3-2 is (9-3)-2 = 4. Such a chain deepens the tree without raising
            // `depth`; there kMaxNodes is the limit.
            left = Add(op, left, right);
            if (left < 0) return -1;
        }
    }

    bool Match(int level, Op& op) {
        switch (level) {
            case 0:
                return Eat("||") ? (op = Op::Or, true) : false;
            case 1:
                return Eat("&&") ? (op = Op::And, true) : false;
            case 2:
                if (Eat("==")) return op = Op::Eq, true;
                return Eat("!=") ? (op = Op::NotEq, true) : false;
            case 3:
                // The two-character operators are tried first. Otherwise "n<=1" would be read as
                // "<" and fail on the "=".
                if (Eat("<=")) return op = Op::LessEq, true;
                if (Eat(">=")) return op = Op::MoreEq, true;
                if (Eat("<")) return op = Op::Less, true;
                return Eat(">") ? (op = Op::More, true) : false;
            case 4:
                if (Eat("+")) return op = Op::Add, true;
                return Eat("-") ? (op = Op::Sub, true) : false;
            default:
                if (Eat("*")) return op = Op::Mul, true;
                if (Eat("/")) return op = Op::Div, true;
                return Eat("%") ? (op = Op::Mod, true) : false;
        }
    }

    int Unary(int depth) {
        if (!Deep(depth)) return -1;
        Skip();
        // "!=" is not a "!": the binary level reads it.
        if (text_.substr(at_, 1) == "!" && text_.substr(at_, 2) != "!=") {
            ++at_;
            return Add(Op::Not, Unary(depth + 1));
        }
        if (Eat("(")) {
            int inner = Ternary(depth + 1);
            if (!Eat(")")) return Fail("'(' without ')'"), -1;
            return inner;
        }
        if (Eat("n")) return Add(Op::N);
        Skip();
        unsigned long value = 0;
        size_t digits = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            // Nine digits reach 999999999 at most, which fits an unsigned long of 32 bits, so the
            // sum below cannot overflow.
            if (++digits > 9) return Fail("number too long"), -1;
            value = value * 10 + unsigned(text_[at_++] - '0');
        }
        if (digits == 0)
            return Fail(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'"
                                           : std::string("expression ends early")),
                   -1;
        return Add(Op::Number, -1, -1, -1, value);
    }

    std::string_view text_;
    std::vector<PluralForms::Node>& nodes_;
    size_t at_ = 0;
    std::string error_;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The value of `name=` in "nplurals=2; plural=n != 1;".
std::optional<std::string_view> Field(std::string_view value, std::string_view name) {
    for (size_t start = 0; start < value.size();) {
        size_t end = value.find(';', start);
        if (end == std::string_view::npos) end = value.size();
        std::string_view part = Trim(value.substr(start, end - start));
        // Splits at the first '=' only, so "plural=n == 1" gives "n == 1". The whole name is
        // compared, which keeps "nplurals" from answering for "plural". The first matching field
        // wins.
        if (size_t eq = part.find('='); eq != std::string_view::npos && Trim(part.substr(0, eq)) == name)
            return Trim(part.substr(eq + 1));
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

PluralForms::PluralForms() {
    // The tree of n != 1: node 2 compares node 0 (the count) with node 1 (the number 1). A count
    // of 1 gives 0, and 0 or 5 give 1.
    nodes_ = {{Node::Op::N, 0, -1, -1, -1}, {Node::Op::Number, 1, -1, -1, -1}, {Node::Op::NotEq, 0, 0, 1, -1}};
    root_ = 2;
}

std::optional<PluralForms> PluralForms::Parse(std::string_view value, std::string& error) {
    if (value.size() > 1000) return error = "Plural-Forms is too long", std::nullopt;
    auto count = Field(value, "nplurals");
    auto expression = Field(value, "plural");
    if (!count || !expression) return error = "Plural-Forms lacks nplurals or plural", std::nullopt;
    // Exactly one digit is accepted, so "10" and "02" are refused and the subtraction below yields
    // 1 to 6.
    if (count->size() != 1 || (*count)[0] < '1' || (*count)[0] > '0' + kMaxForms)
        return error = "nplurals is not 1 to " + std::to_string(kMaxForms), std::nullopt;
    PluralForms forms;
    forms.count_ = (*count)[0] - '0';
    // A new object starts with the English tree. Clearing it keeps those nodes from counting
    // against kMaxNodes.
    forms.nodes_.clear();
    forms.root_ = Reader(*expression, forms.nodes_).Whole(error);
    if (forms.root_ < 0) return error = "plural expression: " + error, std::nullopt;
    return forms;
}

int PluralForms::Index(unsigned long n) const {
    unsigned long index = Evaluate(root_, n);
    // With three forms a result of 7 becomes index 2. The comparison is unsigned, so a huge
    // wrapped value ends up there as well.
    return index < unsigned(count_) ? int(index) : count_ - 1;
}

// For "n%10==1 && n%100!=11 ? 0 : 1", a count of 21 gives 1==1 and 21!=11, so form 0; a count of
// 11 fails the second test and gives form 1.
unsigned long PluralForms::Evaluate(int at, unsigned long n) const {
    // The tree was built bottom-up, so operands always come before their node: no cycles.
    const Node& node = nodes_[size_t(at)];
    // Operands are evaluated only when called. That keeps the short circuit of &&, || and ?:, and
    // means the -1 operands of a leaf are never used as an index.
    auto a = [&] { return Evaluate(node.a, n); };
    auto b = [&] { return Evaluate(node.b, n); };
    switch (node.op) {
        case Op::Number:
            return node.value;
        case Op::N:
            return n;
        case Op::Not:
            return !a();
        case Op::Mul:
            return a() * b();
        case Op::Div: {
            unsigned long d = b();
            // Only this quotient becomes 0 and the rest of the expression goes on with it: n/0+1
            // gives 1.
            return d ? a() / d : 0;
        }
        case Op::Mod: {
            unsigned long d = b();
            return d ? a() % d : 0;
        }
        case Op::Add:
            return a() + b();
        case Op::Sub:
            // Unsigned, so n-1 for a count of 0 wraps to the largest value, which Index turns into
            // the last form.
            return a() - b();
        case Op::Less:
            return a() < b();
        case Op::LessEq:
            return a() <= b();
        case Op::More:
            return a() > b();
        case Op::MoreEq:
            return a() >= b();
        case Op::Eq:
            return a() == b();
        case Op::NotEq:
            return a() != b();
        case Op::And:
            return a() && b();
        case Op::Or:
            return a() || b();
        case Op::If:
            return a() ? b() : Evaluate(node.c, n);
    }
    return 0;
}

}  // namespace Quarn
