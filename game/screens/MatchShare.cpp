/*
 * Turns a match's result into a picture, a line of text and a file name, and passes them to the
 * scene's sharer. ShareMatch asks m_DailyOf once whether the match is a daily, and that answer
 * shapes the card, text, name and fragment alike. The outcome goes into a Record, which replaces
 * m_Last and is then logged and shown as a toast by Announce. If the clipboard's answer is still
 * pending, Update polls the sharer and completes the record, without a second toast.
 */
#include "game/screens/MatchShare.h"
#include "game/foundation/Translate.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Sharer.h"
#include "engine/render/PngEncode.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/board/Board.h"
#include "game/board/GridElement.h"
#include "game/foundation/Logger.h"
#include "game/screens/GUIToast.h"

namespace Quarn {

namespace {

std::string Points(int score) { return Format(TrN("{n} point", "{n} points", score), {{"n", std::to_string(score)}}); }

// The file's place as a player reads it: the home folder as "~".
std::string ShortPlace(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        // The slash keeps a sibling folder from matching: with HOME set to /home/ann,
        // /home/ann/a.png becomes ~/a.png but /home/anna/a.png stays whole.
        const std::string prefix = std::string(home) + "/";
        if (path.rfind(prefix, 0) == 0) return "~/" + path.substr(prefix.size());
    }
    return path;
}

// What the card says the sharer did with it: where it was saved, or what the browser did.
std::string CardNote(const std::string& where) {
    // A slash marks a path and is tested first. The other two tests compare the sharer's English
    // wording, so a change of wording there must be made here too; anything else falls through and
    // is shown untranslated after "Card ".
    constexpr std::string_view kDownloaded = "downloaded as ";
    if (where.find('/') != std::string::npos)
        return Format(Tr("Card saved to {place}"), {{"place", ShortPlace(where)}});
    if (where.rfind(kDownloaded, 0) == 0)
        return Format(Tr("Card downloaded as {name}"), {{"name", where.substr(kDownloaded.size())}});
    if (where == "shared to the share sheet") return Tr("Card shared to the share sheet");
    return "Card " + where;
}

}  // namespace

std::string DailyCaption(const DailyShare& daily) {
    return Format(daily.practice ? Tr("PRACTICE {date}") : Tr("DAILY {date}"), {{"date", daily.date}});
}

ShareCardContent MatchShare::CardOf(const Board* board, int score, int best, const DailyShare* daily) {
    ShareCardContent card;
    card.score = score;
    // Without a board, and for cells that are not filled, the card keeps its default cell values.
    if (board)
        for (int x = 0; x < ShareCardContent::kSide; ++x)
            for (int y = 0; y < ShareCardContent::kSide; ++y)
                if (const GridElement* cell = board->GetElement(x, y); cell && cell->IsFilled())
                    card.cells[size_t(x)][size_t(y)] = cell->typeData->type;
    // Practice changes the caption alone; the footer still gives the streak, such as "5-DAY
    // STREAK" for 5.
    if (daily) {
        card.caption = DailyCaption(*daily);
        card.footer =
            Format(TrN("{n}-DAY STREAK", "{n}-DAY STREAK", daily->streak), {{"n", std::to_string(daily->streak)}});
    } else {
        card.caption = Tr("SCORE");
        card.footer = Format(Tr("BEST {score}"), {{"score", std::to_string(best)}});
        card.crown = true;
    }
    return card;
}

std::string MatchShare::TextOf(int score, int best, const DailyShare* daily) {
    if (daily) {
        const std::string streak =
            Format(TrN("{n}-day streak", "{n}-day streak", daily->streak), {{"n", std::to_string(daily->streak)}});
        // TRANSLATORS: the text shared with the card; {points} is e.g. "1200 points", {streak} "3-day streak".
        return Format(Tr("Quarn Blocks daily {date}: {points}, {streak}"),
                      {{"date", daily->date}, {"points", Points(score)}, {"streak", streak}});
    }
    return Format(Tr("Quarn Blocks: {points}, best {best}"),
                  {{"points", Points(score)}, {"best", std::to_string(best)}});
}

// A daily of 2027-01-03 gives quarn-blocks-daily-2027-01-03.png whatever the score; an endless
// match of 412 points gives quarn-blocks-412.png.
std::string MatchShare::FileNameOf(int score, const DailyShare* daily) {
    if (daily) return "quarn-blocks-daily-" + daily->date + ".png";
    return "quarn-blocks-" + std::to_string(score) + ".png";
}

void MatchShare::ShareMatch(const Board* board, int score, int best) {
    std::optional<DailyShare> daily = m_DailyOf ? m_DailyOf() : std::nullopt;
    // Points into the local optional above, so it is valid during this call only; null selects the
    // endless form in the helpers.
    const DailyShare* day = daily ? &*daily : nullptr;
    const engine::PixelCanvas card = ShareCardPainter::Paint(CardOf(board, score, best, day));
    const std::shared_ptr<engine::Texture> pixels = card.ToTexture();
    engine::ShareItem item;
    item.fileName = FileNameOf(score, day);
    item.text = TextOf(score, best, day);
    if (day) item.fragment = day->fragment;
    // Four bytes a pixel, so a 100 by 50 card would take 20000.
    const size_t bytes = size_t(pixels->width()) * size_t(pixels->height()) * 4;
    item.png = engine::EncodePng(std::vector<uint8_t>(pixels->pixels(), pixels->pixels() + bytes), pixels->width(),
                                 pixels->height());

    Record record;
    // Carried on from the last record while the other fields start fresh, so a failed share is
    // counted as well.
    record.count = m_Last.count + 1;
    record.text = item.text;
    record.fragment = item.fragment;
    record.width = pixels->width();
    record.height = pixels->height();
    if (item.png.empty()) {
        record.error = "the card could not be encoded";
    } else if (engine::Sharer* sharer = scene().sharer()) {
        engine::ShareOutcome outcome = sharer->Share(item);
        record.ok = outcome.ok;
        record.file = outcome.where;
        record.textCopied = outcome.textCopied;
        record.copyPending = outcome.textCopyPending;
        record.error = outcome.error;
    } else {
        record.error = "nothing to share with";
    }
    m_Last = record;
    Announce(m_Last);
}

void MatchShare::Update() {
    if (!m_Last.copyPending) return;
    engine::Sharer* sharer = scene().sharer();
    // An empty answer means keep waiting; a scene without a sharer counts as not copied, which
    // ends the polling.
    const std::optional<bool> copied = sharer ? sharer->TextCopied() : std::optional<bool>(false);
    if (!copied) return;
    m_Last.copyPending = false;
    m_Last.textCopied = *copied;
}

void MatchShare::Announce(const Record& record) {
    if (record.ok)
        Logger::d("Share card written to " + record.file);
    else
        Logger::e("Share failed: " + record.error);
    Logger::d("Share text: " + record.text);
    if (!m_Toast) return;
    if (!record.ok) {
        m_Toast->Show(Tr("Could not share the card"));
        return;
    }
    // A saved card can read "Card saved to ~/quarn-blocks-412.png, text copied".
    std::string note = CardNote(record.file);
    // TRANSLATORS: {note} is one of the "Card ..." texts above.
    if (record.textCopied) note = Format(Tr("{note}, text copied"), {{"note", note}});
    m_Toast->Show(note);
}

void MatchShare::ReleaseMembers() {
    m_Toast = nullptr;
    m_DailyOf = nullptr;
    BaseBehaviour::ReleaseMembers();
}

MatchShare* MatchShare::Create(engine::Scene& scene, GUIToast* toast) {
    auto* share = scene.CreateObject("MatchShare")->AddComponent<MatchShare>();
    // m_DailyOf stays empty here, so matches are shared as endless ones until it is wired.
    share->m_Toast = toast;
    return share;
}

}  // namespace Quarn
