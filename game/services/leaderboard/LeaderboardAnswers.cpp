/*
 * Turns a response body into a checked struct in two stages: Parse bounds the size and depth and
 * insists on a JSON object, then small readers pull out single members and test them. The readers
 * share one error string, and Integer and Text keep a message that is already there, so the first
 * bad field is the one they report. The Read functions fill Answer::value after their last check,
 * so a set value means that all of their checks passed. Comparisons between fields, such as rank
 * against entries, come after the fields themselves are read.
 */
#include "game/services/leaderboard/LeaderboardAnswers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "game/foundation/JsonDocument.h"

namespace Vantor::Leaderboard {

namespace {

using nlohmann::json;

// Reports each failure as a discarded value with `error` filled, so callers need a single test,
// is_discarded(). The size is compared first so that an oversized body costs no parsing; a body of
// exactly kMaxBody bytes still reaches the parser.
json Parse(std::string_view body, std::string& error) {
    if (body.size() > kMaxBody) {
        error = "an answer larger than " + std::to_string(kMaxBody) + " bytes";
        return json(json::value_t::discarded);
    }
    std::string why;
    json document = Quarn::JsonDocument::Parse(body, &why, kMaxBody, kMaxDepth);
    if (document.is_discarded())
        error = "an answer that is not JSON (" + why + ")";
    else if (!document.is_object()) {
        // An array or a bare number is valid JSON, but the readers look members up by key, so it
        // becomes the same discarded value.
        error = "an answer that is not an object";
        document = json(json::value_t::discarded);
    }
    return document;
}

// The pointer leads into `object` and is good only while that document lives. A member holding
// JSON null gives a non-null pointer, so a caller that accepts null has to test for it, as
// ReadAround does.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An integer member in [low, high]; none (and `error` set) otherwise.
std::optional<int> Integer(const json& object, const char* key, int low, int high, std::string& error) {
    const json* member = Member(object, key);
    // A number written as 3.0 is a float to the library and is refused although its value is
    // whole.
    if (member && member->is_number_integer()) {
        const auto value = Quarn::JsonDocument::ToInt32(*member);
        if (value && *value >= low && *value <= high) return value;
    }
    if (error.empty()) error = std::string("a bad \"") + key + "\"";
    return std::nullopt;
}

// `valid` sees the string in place, and the copy is made once it has passed. With both a bad id
// and a bad name, the error names whichever was read first.
std::optional<std::string> Text(const json& object, const char* key, bool (*valid)(std::string_view),
                                std::string& error) {
    const json* member = Member(object, key);
    if (member && member->is_string() && valid(member->get_ref<const std::string&>()))
        return member->get<std::string>();
    if (error.empty()) error = std::string("a bad \"") + key + "\"";
    return std::nullopt;
}

bool IsId(std::string_view text) { return IsHex(text, 32); }
bool IsToken(std::string_view text) { return IsHex(text, 64); }

// The answer's date, when it has one, must be the day asked for.
bool SameDate(const json& object, std::string_view date, std::string& error) {
    const json* member = Member(object, "date");
    // A missing date passes, while a date that is present but not a string is refused like a wrong
    // one.
    if (!member) return true;
    if (member->is_string() && member->get_ref<const std::string&>() == date) return true;
    error = "an answer for another day";
    return false;
}

// The rows of a list, each checked; ranks rise and at most one row is the player's.
std::optional<std::vector<Row>> Rows(const json& object, const char* key, size_t most, std::string& error) {
    const json* list = Member(object, key);
    if (!list || !list->is_array()) {
        error = std::string("a bad \"") + key + "\"";
        return std::nullopt;
    }
    if (list->size() > most) {
        error = std::string("more than ") + std::to_string(most) + " rows in \"" + key + "\"";
        return std::nullopt;
    }
    std::vector<Row> rows;
    int mine = 0;
    for (const json& item : *list) {
        if (!item.is_object()) {
            error = std::string("a row that is not an object in \"") + key + "\"";
            return std::nullopt;
        }
        Row row;
        const auto rank = Integer(item, "rank", 1, kMaxRank, error);
        const auto name = Text(item, "name", IsPlayerName, error);
        const auto score = Integer(item, "score", 0, kMaxScore, error);
        const json* me = Member(item, "me");
        // Both callers arrive with `error` empty and the readers above fill it when they fail, so
        // an empty one here means that `me` was the bad member.
        if (!rank || !name || !score || (me && !me->is_boolean())) {
            if (error.empty()) error = "a bad \"me\"";
            return std::nullopt;
        }
        // Equal ranks pass, so ties such as 1, 2, 2, 4 are accepted while 3 followed by 2 is not.
        // ReadTop depends on this order when it takes the last row's rank as the highest.
        if (!rows.empty() && *rank < rows.back().rank) {
            error = std::string("ranks out of order in \"") + key + "\"";
            return std::nullopt;
        }
        row.rank = *rank;
        row.name = *name;
        row.score = *score;
        row.me = me && me->get<bool>();
        mine += row.me ? 1 : 0;
        rows.push_back(std::move(row));
    }
    if (mine > 1) {
        error = std::string("more than one row of the player in \"") + key + "\"";
        return std::nullopt;
    }
    return rows;
}

}  // namespace

bool IsHex(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsPlayerName(std::string_view text) {
    // The empty test has to come first, because front() and back() need at least one character.
    if (text.empty() || text.size() > kMaxNameBytes || text.front() == ' ' || text.back() == ' ') return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '\'' || c == '.' || c == '_';
    });
}

Answer<Registration> ReadRegistration(std::string_view body) {
    Answer<Registration> answer;
    const json d = Parse(body, answer.error);
    if (d.is_discarded()) return answer;
    auto id = Text(d, "id", IsId, answer.error);
    auto token = Text(d, "token", IsToken, answer.error);
    auto name = Text(d, "name", IsPlayerName, answer.error);
    if (id && token && name) answer.value = Registration{*id, *token, *name};
    return answer;
}

Answer<Registration> ReadRename(std::string_view body, std::string_view id) {
    Answer<Registration> answer;
    const json d = Parse(body, answer.error);
    if (d.is_discarded()) return answer;
    auto answeredId = Text(d, "id", IsId, answer.error);
    auto name = Text(d, "name", IsPlayerName, answer.error);
    // A foreign id replaces any earlier message, even one about the name. On success the token is
    // left empty, so a caller must keep the one it has.
    if (answeredId && *answeredId != id)
        answer.error = "the name of another player";
    else if (answeredId && name)
        answer.value = Registration{*answeredId, "", *name};
    return answer;
}

Answer<Submitted> ReadSubmitted(std::string_view body) {
    Answer<Submitted> answer;
    const json d = Parse(body, answer.error);
    if (d.is_discarded()) return answer;
    auto rank = Integer(d, "rank", 1, kMaxRank, answer.error);
    auto score = Integer(d, "score", 0, kMaxScore, answer.error);
    auto entries = Integer(d, "entries", 1, kMaxRank, answer.error);
    // Rank 4 of 4 passes and 5 of 4 is refused.
    if (rank && entries && *rank > *entries)
        answer.error = "a rank past the number of entries";
    else if (rank && score && entries)
        answer.value = Submitted{*rank, *score, *entries};
    return answer;
}

Answer<Top> ReadTop(std::string_view body, std::string_view date) {
    Answer<Top> answer;
    const json d = Parse(body, answer.error);
    if (d.is_discarded() || !SameDate(d, date, answer.error)) return answer;
    auto entries = Integer(d, "entries", 0, kMaxRank, answer.error);
    auto rows = entries ? Rows(d, "top", kMaxTopRows, answer.error) : std::nullopt;
    // No entries with an empty list is a valid answer; no entries with a row is refused here,
    // because ranks start at 1.
    if (rows && !rows->empty() && rows->back().rank > *entries)
        answer.error = "a rank past the number of entries";
    else if (entries && rows)
        answer.value = Top{*entries, std::move(*rows)};
    return answer;
}

Answer<Around> ReadAround(std::string_view body, std::string_view date) {
    Answer<Around> answer;
    const json d = Parse(body, answer.error);
    if (d.is_discarded() || !SameDate(d, date, answer.error)) return answer;
    auto entries = Integer(d, "entries", 0, kMaxRank, answer.error);
    const json* rank = Member(d, "rank");
    Around around;
    // An absent or null rank means no entry: `score` is then not read and stays 0.
    if (rank && !rank->is_null()) {
        auto mine = Integer(d, "rank", 1, kMaxRank, answer.error);
        auto score = Integer(d, "score", 0, kMaxScore, answer.error);
        if (!mine || !score) return answer;
        around.rank = mine;
        around.score = *score;
    }
    auto rows = entries ? Rows(d, "around", kMaxAroundRows, answer.error) : std::nullopt;
    if (!entries || !rows) return answer;
    const bool hasMe = std::any_of(rows->begin(), rows->end(), [](const Row& r) { return r.me; });
    // A rank needs a row marked `me` and such a row needs a rank; either one alone is refused.
    if (around.rank.has_value() != hasMe || (around.rank && *around.rank > *entries)) {
        answer.error = "a rank that does not match its rows";
        return answer;
    }
    around.entries = *entries;
    around.rows = std::move(*rows);
    answer.value = std::move(around);
    return answer;
}

std::string ErrorReason(std::string_view body) {
    std::string ignored;
    const json d = Parse(body, ignored);
    if (d.is_discarded()) return "";
    const json* error = Member(d, "error");
    if (!error || !error->is_string()) return "";
    const auto& word = error->get_ref<const std::string&>();
    const bool ok = !word.empty() && word.size() <= 32 &&
                    std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    // Returns a copy, since `word` refers into the local document.
    return ok ? word : "";
}

}  // namespace Vantor::Leaderboard
