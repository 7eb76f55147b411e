/*
 * Shows the daily ranking, the rows around the player and the player's own best scores as three
 * tabs of one popup. The screen keeps only the tab, the page and the last rows and message;
 * Refresh rebuilds all of these from the client and the score source and writes them into the
 * widgets. Open, the button handlers and Update all go through Refresh, and Update calls it when
 * the client's or the settings' version number differs from the one last shown. Closing starts
 * with Hide, and the caller's callback runs from OnHided. The builders at the end create the
 * widgets once, and Refresh then reuses them.
 */
#include "game/screens/GUILeaderboard.h"

#include <algorithm>
#include <utility>

#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/art/ArtBook.h"
#include "game/art/ArtPalette.h"
#include "game/foundation/PlayerSettings.h"
#include "game/foundation/Translate.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CanvasResize.h"
#include "game/ui/UiFactory.h"

namespace Quarn {

namespace {

using Vantor::Leaderboard::BoardState;
using Vantor::Leaderboard::LeaderboardClient;
using Vantor::Leaderboard::Row;

constexpr engine::Vec2 kPanelSize{960, 1640};
// With a row step of 74, a height of 66 leaves a gap of 8 units between rows.
constexpr engine::Vec2 kRowSize{880, 66};
// Heights on the panel (its centre is 0, its top 820).
constexpr float kTitleY = 712, kNameY = 598, kTabsY = 488, kFirstRowY = 380, kRowStep = 74, kMessageY = 90,
                kRetryY = -70, kRankY = -452, kNoticeY = -522, kPagerY = -612, kCloseY = -742;
// Column centres, measured from the middle of the row. The score column is 170 wide, so it ends at
// 338 + 85 = 423, inside the row's right edge at 440.
constexpr float kRankX = -372, kNameX = -10, kScoreX = 338;
// Both tables are indexed by the numeric value of Tab, so their order has to follow that enum.
// These are node names and stay untranslated; the words below go through Tr when the buttons are
// built.
constexpr const char* kTabNames[] = {"LeaderboardTabDaily", "LeaderboardTabAround", "LeaderboardTabBest"};
constexpr const char* kTabWords[] = {TrNoop("Daily"), TrNoop("Around me"), TrNoop("My best")};

// Creates the label empty and lets the text shrink, so a longer translation or name still fits the
// given box.
engine::Text* MakeLabel(engine::Scene& scene, engine::Node& parent, const char* name, engine::Vec2 at,
                        engine::Vec2 size, float fontSize, engine::Color color, bool outlined,
                        engine::TextAlign align = engine::TextAlign::Center) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, parent, name, {0.5f, 0.5f}, at, size);
    engine::Text* text = outlined ? UiFactory::AddOutlinedLabel(*rect, "", fontSize, ArtPalette::kInk)
                                  : UiFactory::AddLabel(*rect, "", fontSize, color);
    // AddOutlinedLabel is given the outline's colour, not the face's, so the face is coloured
    // separately.
    if (outlined) text->SetColor(color);
    text->SetShrinkToFit(true);
    text->SetAlignment(align);
    return text;
}

// The label is sized from the button: at 250 by 92 its box is 210 by 64.4 and its font 38.6. The
// button's object is returned so that the caller can show, hide or recolour it later.
engine::SceneObject* MakeCapsule(engine::Scene& scene, engine::Node& panel, const char* name, engine::Vec2 at,
                                 engine::Vec2 size, ArtBook::ButtonTone tone, const std::string& word,
                                 engine::Color outline, std::function<void()> press) {
    engine::RectTransform* rect = UiFactory::MakeElement(scene, panel, name, {0.5f, 0.5f}, at, size);
    UiFactory::AddImage(*rect, ArtBook::Shared().ActionButton(tone));
    rect->sceneObject().AddComponent<engine::Button>()->AddListener(std::move(press));
    engine::RectTransform* label =
        UiFactory::MakeElement(scene, rect->node(), "Label", {0.5f, 0.5f}, {0, 6}, {size.x * 0.84f, size.y * 0.7f});
    UiFactory::AddOutlinedLabel(*label, word, size.y * 0.42f, outline)->SetShrinkToFit(true);
    return &rect->sceneObject();
}

// Built forward: GCC 12 takes an insert into the middle for an overlapping copy (-Wrestrict).
std::string Thousands(int value) {
    // Thousands puts a comma wherever the digits still to come are a multiple of three, except at
    // the start and right after a minus sign. So 1234567 gives 1,234,567, while -123 stays as it
    // is.
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A name past what the column shows at a readable size ends in an ellipsis (names are ASCII).
std::string Shortened(const std::string& name) {
    // Up to 26 characters pass unchanged; a name of 30 keeps its first 24 and gets three dots. The
    // cut counts bytes, which is right only while each character is one byte.
    constexpr size_t kReadable = 26;
    return name.size() <= kReadable ? name : name.substr(0, kReadable - 2) + "...";
}

}  // namespace

// Starts on the first daily page whatever was open last. The client is asked for the day's board
// only if a date is known, and the widgets are filled before Show so the panel does not appear
// with old rows.
void GUILeaderboard::Open(Callback onClosed) {
    m_OnClosed = std::move(onClosed);
    m_Tab = Tab::Daily;
    m_Page = 0;
    m_Date = m_Today ? m_Today() : std::string();
    if (LeaderboardClient* c = client(); c && !m_Date.empty()) c->Refresh(m_Date);
    Refresh();
    Show();
}

void GUILeaderboard::Update() {
    if (!isOpen()) return;
    // The rows and lines that show numbers and names are set again for a new language too.
    const LeaderboardClient* c = client();
    // Any difference counts, not just a higher number. Without a client only the settings version
    // can trigger a redraw.
    if ((c && c->version() != m_ShownVersion) || PlayerSettings::Version() != m_ShownSettings) Refresh();
}

// The callback is taken out of the member before it is called, so it runs once per opening. It may
// also call Open again: the new callback stored by that call is not wiped afterwards.
void GUILeaderboard::OnHided() {
    BasePopup::OnHided();
    if (Callback closed = std::exchange(m_OnClosed, nullptr)) closed();
}

// Only starts the closing; m_OnClosed is left for OnHided to call.
void GUILeaderboard::PressedClose() {
    SoundManager::Instance()->PlayClick();
    Hide();
}

void GUILeaderboard::PressedRetry() {
    SoundManager::Instance()->PlayClick();
    if (LeaderboardClient* c = client()) c->Retry();
    // Redraws at once, so whatever state Retry has left the client in shows without waiting for
    // the next Update.
    Refresh();
}

void GUILeaderboard::PressedName() {
    SoundManager::Instance()->PlayClick();
    // ShowFooter hides the button from unregistered players too, but the handler checks for itself
    // and does not depend on the button's state.
    if (LeaderboardClient* c = client(); c && c->registered()) c->DrawNewName();
    Refresh();
}

void GUILeaderboard::PressedTab(Tab tab) {
    SoundManager::Instance()->PlayClick();
    m_Tab = tab;
    // A page number has meaning only on the daily tab, so each change starts at the first page.
    // Pressing the tab already open also goes back there.
    m_Page = 0;
    Refresh();
}

void GUILeaderboard::PressedPage(int step) {
    SoundManager::Instance()->PlayClick();
    // pageCount is at least 1, so the upper bound never falls below 0, as std::clamp requires.
    m_Page = std::clamp(m_Page + step, 0, pageCount() - 1);
    Refresh();
}

// Rounds up, so one row more than two full pages makes three. An empty list still counts as one
// page, and so do the other two tabs, which are not paged.
int GUILeaderboard::pageCount() const {
    const LeaderboardClient* c = client();
    if (m_Tab != Tab::Daily || !c) return 1;
    return std::max(1, int((c->top().size() + kPageRows - 1) / kPageRows));
}

std::string GUILeaderboard::stateName() const {
    const LeaderboardClient* c = client();
    if (!c) return "empty";  // no service: nothing to show but the player's own scores
    // Idle is reported as loading, in line with MessageOfTab, which shows one text for both.
    return c->state() == BoardState::Idle ? "loading" : Vantor::Leaderboard::BoardStateName(c->state());
}

// Picks the rows for the current tab and page. The best scores come from m_Bests and need no
// client, so they work offline; the other two tabs give no rows unless the board is online, and
// MessageOfTab then says why.
std::vector<Row> GUILeaderboard::RowsOfTab(const LeaderboardClient* c) const {
    std::vector<Row> rows;
    if (m_Tab == Tab::Best) {
        const std::vector<Best> bests = m_Bests ? m_Bests() : std::vector<Best>{};
        // The rank is simply the position in the list, so m_Bests has to deliver the highest score
        // first. The date takes the place of the name, and the final false keeps the row from
        // being painted as the player's.
        for (size_t i = 0; i < bests.size() && i < size_t(kPageRows); ++i)
            rows.push_back({int(i) + 1, bests[i].date.empty() ? Tr("Earlier") : bests[i].date, bests[i].score, false});
        return rows;
    }
    if (!c || c->state() != BoardState::Online) return rows;
    // Returned whole, without paging; ShowRows draws no more of it than there are row views.
    if (m_Tab == Tab::Around) return c->around();
    // Page 0 starts at row 0 and page 2 at twice kPageRows. The size check in the loop lets the
    // last page be shorter.
    const size_t first = size_t(m_Page) * kPageRows;
    for (size_t i = first; i < c->top().size() && i < first + kPageRows; ++i) rows.push_back(c->top()[i]);
    return rows;
}

// Reads m_Shown, so Refresh has to store the new rows before it calls this. An empty result means
// the rows speak for themselves.
std::string GUILeaderboard::MessageOfTab(const LeaderboardClient* c) const {
    if (m_Tab == Tab::Best) return m_Shown.empty() ? Tr("Finish a game to see your best scores here") : "";
    if (!c) return Tr("Online scores are not available in this version. Your own best scores are under My best.");
    switch (c->state()) {
        case BoardState::Idle:
        case BoardState::Loading:
            return Tr("Loading...");
        case BoardState::Offline:
            return Tr("Can't reach the leaderboard. Check your connection.");
        case BoardState::Empty:
            return Tr("No scores yet today. Finish today's daily to be the first!");
        case BoardState::Online:
            break;
    }
    // Being online without rows here means the client has nothing around the player, so the text
    // tells them how to get a rank.
    if (m_Tab == Tab::Around && m_Shown.empty()) return Tr("Finish today's daily to get your rank");
    return "";
}

// The order matters: the page is clamped before RowsOfTab cuts the list with it, and the rows are
// stored before MessageOfTab looks at them. Recording both versions is what stops Update from
// calling this again on every frame.
void GUILeaderboard::Refresh() {
    const LeaderboardClient* c = client();
    m_ShownVersion = c ? c->version() : 0;
    m_ShownSettings = PlayerSettings::Version();
    // The list may have shrunk since the page was chosen: index 3 becomes 1 when only two pages
    // are left.
    m_Page = std::clamp(m_Page, 0, pageCount() - 1);
    m_Shown = RowsOfTab(c);
    m_Message = MessageOfTab(c);
    ShowRows();
    ShowFooter(c);
    const ArtBook& art = ArtBook::Shared();
    // A button's place in the array is its tab's value, so exactly the current tab turns orange.
    for (size_t i = 0; i < m_TabButtons.size(); ++i)
        if (m_TabButtons[i])
            if (auto* image = m_TabButtons[i]->GetComponent<engine::Image>())
                image->SetSprite(
                    art.ActionButton(size_t(m_Tab) == i ? ArtBook::ButtonTone::Orange : ArtBook::ButtonTone::Blue));
}

void GUILeaderboard::ShowRows() {
    for (size_t i = 0; i < m_RowViews.size(); ++i) {
        RowView& view = m_RowViews[i];
        // BuildRows sets all pointers of a view together, so this one check stands for the labels
        // and the face as well.
        if (!view.object) continue;
        const bool used = i < m_Shown.size();
        // Views beyond the last row are switched off, or they would keep the text of a longer
        // page.
        view.object->SetActive(used);
        if (!used) continue;
        const Row& row = m_Shown[i];
        view.rank->SetText(Thousands(row.rank));
        // The mark is added after the name is shortened, so a long name cannot push it out.
        view.name->SetText(row.me ? Shortened(row.name) + " " + Tr("(you)") : Shortened(row.name));
        view.score->SetText(Thousands(row.score));
        // The player's own row is gold; the others alternate between two shades by their place on
        // the page, not by rank.
        const engine::Color face = row.me ? ArtPalette::kGold : i % 2 ? ArtPalette::kPanelBottom : ArtPalette::kHollow;
        view.face->SetColor(face);
        const engine::Color ink = row.me ? ArtPalette::kInk : ArtPalette::kWhite;
        for (engine::Text* text : {view.rank, view.name, view.score}) text->SetColor(ink);
        // Has to come after the loop, which has just given the rank the common ink. It goes by the
        // rank itself, so on later daily pages the top rows are not picked out.
        view.rank->SetColor(row.me ? ArtPalette::kInk : row.rank <= 3 ? ArtPalette::kGoldLight : ArtPalette::kIceWhite);
    }
    if (m_MessageText) m_MessageText->SetText(m_Message);
}

void GUILeaderboard::ShowFooter(const LeaderboardClient* c) {
    const bool online = c && c->state() == BoardState::Online;
    // The player's own scores do not come from the client, so the My best tab offers no retry even
    // when the board is offline.
    if (m_RetryButton) m_RetryButton->SetActive(m_Tab != Tab::Best && c && c->state() == BoardState::Offline);
    const std::string name = c ? c->name() : std::string();
    // Blank without a client, a hint while the name is empty, and otherwise the name.
    if (m_NameText)
        m_NameText->SetText(!c             ? std::string()
                            : name.empty() ? Tr("Not signed up yet")
                                           : Format(Tr("Playing as {name}"), {{"name", name}}));
    // Hidden while a rename is under way, so a second one cannot be started from here.
    if (m_NameButton) m_NameButton->SetActive(c && c->registered() && !c->renaming());
    // The first case that fits wins: the fixed heading on My best, then the player's rank, then
    // the number of players. While the board is not online the line is cleared.
    std::string rank;
    if (m_Tab == Tab::Best)
        rank = Tr("Your best endless scores");
    else if (online && c->myRank())
        rank = Format(Tr("Your rank: {rank} of {entries}"),
                      {{"rank", Thousands(*c->myRank())}, {"entries", Thousands(c->entries())}});
    else if (online)
        rank = Format(TrN("{n} player today", "{n} players today", c->entries()), {{"n", Thousands(c->entries())}});
    if (m_RankText) m_RankText->SetText(rank);
    // There is one line for two notices, and a refused score takes precedence over scores still in
    // the queue.
    std::string notice;
    if (c && !c->lastRefusal().empty())
        notice = Format(Tr("A daily score was not accepted ({reason})"), {{"reason", c->lastRefusal()}});
    else if (c && c->queueLength() > 0)
        notice = Format(TrN("{n} score waiting to be sent", "{n} scores waiting to be sent", long(c->queueLength())),
                        {{"n", std::to_string(c->queueLength())}});
    if (m_NoticeText) m_NoticeText->SetText(notice);
    const int pages = pageCount();
    // With a single page the pager disappears altogether. With three pages, index 0 shows "1 / 3"
    // and only the next button, index 2 only the previous one.
    const bool paged = m_Tab == Tab::Daily && online && pages > 1;
    if (m_PageText) m_PageText->SetText(paged ? std::to_string(m_Page + 1) + " / " + std::to_string(pages) : "");
    if (m_PrevButton) m_PrevButton->SetActive(paged && m_Page > 0);
    if (m_NextButton) m_NextButton->SetActive(paged && m_Page + 1 < pages);
}

// Drops the stored functions along with whatever they captured, and sets the widget pointers to
// null without destroying anything. Refresh checks those pointers, so it skips widgets that are
// gone.
void GUILeaderboard::ReleaseMembers() {
    m_Client = nullptr;
    m_Bests = nullptr;
    m_Today = nullptr;
    m_OnClosed = nullptr;
    m_RowViews = {};
    m_TabButtons = {};
    m_NameText = m_MessageText = m_RankText = m_NoticeText = m_PageText = nullptr;
    m_NameButton = m_RetryButton = m_PrevButton = m_NextButton = nullptr;
    BasePopup::ReleaseMembers();
}

// --- the authored screen ---

namespace {

// Creates every row view up front, the first at height 380 and each next one 74 lower: 306, 232
// and so on. They start inactive, and ShowRows switches on as many as it has rows for.
void BuildRows(engine::Scene& scene, engine::Node& panel, GUILeaderboard& screen) {
    const ArtBook& art = ArtBook::Shared();
    for (int i = 0; i < GUILeaderboard::kRows; ++i) {
        const engine::Vec2 at{0, kFirstRowY - float(i) * kRowStep};
        engine::RectTransform* rect =
            UiFactory::MakeElement(scene, panel, "Row" + std::to_string(i + 1), {0.5f, 0.5f}, at, kRowSize);
        GUILeaderboard::RowView& view = screen.m_RowViews[size_t(i)];
        view.object = &rect->sceneObject();
        // A light groove, tinted per row: the player's row stands out in gold.
        view.face = UiFactory::AddImage(*rect, art.ToggleTrack());
        view.face->SetRaycastTarget(false);
        // Captures by reference, which is fine because it is used only within this pass of the
        // loop and never stored.
        auto column = [&](const char* name, float x, float width, engine::TextAlign align) {
            return MakeLabel(scene, rect->node(), name, {x, 0}, {width, 54}, 38, ArtPalette::kWhite, false, align);
        };
        view.rank = column("Rank", kRankX, 110, engine::TextAlign::Center);
        view.name = column("Name", kNameX, 560, engine::TextAlign::Left);
        view.score = column("Score", kScoreX, 170, engine::TextAlign::Right);
        view.object->SetActive(false);
    }
}

void BuildHeader(engine::Scene& scene, engine::Node& panel, GUILeaderboard& screen) {
    MakeLabel(scene, panel, "Title", {0, kTitleY}, {820, 120}, 84, ArtPalette::kPopupGold, true)
        ->SetText(Tr("LEADERBOARD"));
    screen.m_NameText = MakeLabel(scene, panel, "PlayerName", {-140, kNameY}, {620, 70}, 40, ArtPalette::kIceWhite,
                                  false, engine::TextAlign::Left);
    screen.m_NameButton =
        MakeCapsule(scene, panel, "LeaderboardNameButton", {315, kNameY}, {250, 92}, ArtBook::ButtonTone::Green,
                    Tr("New name"), ArtPalette::kGreenDeep, [s = &screen] { s->PressedName(); });
    // The buttons sit at -300, 0 and 300; at 288 wide they leave 12 units between them. Each
    // handler holds its own copy of the tab, so it does not depend on the loop variable.
    for (int t = 0; t < 3; ++t) {
        const auto tab = GUILeaderboard::Tab(t);
        screen.m_TabButtons[size_t(t)] = MakeCapsule(scene, panel, kTabNames[t], {-300 + float(t) * 300, kTabsY},
                                                     {288, 100}, ArtBook::ButtonTone::Blue, Tr(kTabWords[t]),
                                                     ArtPalette::kBlueDeep, [s = &screen, tab] { s->PressedTab(tab); });
    }
}

void BuildFooter(engine::Scene& scene, engine::Node& panel, GUILeaderboard& screen) {
    // Stands in the middle of the row area. That works because MessageOfTab gives a text only when
    // there are no rows; the retry button below appears only then, too.
    screen.m_MessageText =
        MakeLabel(scene, panel, "Message", {0, kMessageY}, {800, 150}, 46, ArtPalette::kIceWhite, true);
    screen.m_MessageText->SetWrap(true);
    screen.m_RetryButton =
        MakeCapsule(scene, panel, "LeaderboardRetryButton", {0, kRetryY}, {400, 120}, ArtBook::ButtonTone::Green,
                    Tr("Retry"), ArtPalette::kGreenDeep, [s = &screen] { s->PressedRetry(); });
    screen.m_RankText = MakeLabel(scene, panel, "MyRank", {0, kRankY}, {860, 70}, 48, ArtPalette::kScoreGold, true);
    screen.m_NoticeText =
        MakeLabel(scene, panel, "Notice", {0, kNoticeY}, {860, 56}, 32, ArtPalette::kPanelPale, false);
    // The two arrows share PressedPage and differ only in the step, -1 here and +1 for the next
    // button.
    screen.m_PrevButton =
        MakeCapsule(scene, panel, "LeaderboardPrevButton", {-250, kPagerY}, {170, 96}, ArtBook::ButtonTone::Blue, "<",
                    ArtPalette::kBlueDeep, [s = &screen] { s->PressedPage(-1); });
    screen.m_PageText = MakeLabel(scene, panel, "Page", {0, kPagerY}, {260, 70}, 44, ArtPalette::kIceWhite, false);
    screen.m_NextButton =
        MakeCapsule(scene, panel, "LeaderboardNextButton", {250, kPagerY}, {170, 96}, ArtBook::ButtonTone::Blue, ">",
                    ArtPalette::kBlueDeep, [s = &screen] { s->PressedPage(1); });
    // The one button whose object is not kept, since nothing hides or recolours it later.
    MakeCapsule(scene, panel, "LeaderboardCloseButton", {0, kCloseY}, {420, 110}, ArtBook::ButtonTone::Blue,
                Tr("Close"), ArtPalette::kBlueDeep, [s = &screen] { s->PressedClose(); });
}

}  // namespace

// The result of Find is dereferenced at once, so the popup base must already have made a child
// called "Contents". The score source and the date function are not set here; until they are, My
// best has no rows and Open asks the client for nothing.
GUILeaderboard* GUILeaderboard::Create(engine::Scene& scene) {
    auto* screen = BasePopup::Create<GUILeaderboard>(scene, "GUILeaderboard", kPanelSize, kSortingOrder);
    screen->sceneObject().AddComponent<CanvasResize>();
    engine::Node& panel = *screen->node().Find("Contents");
    BuildHeader(scene, panel, *screen);
    BuildRows(scene, panel, *screen);
    BuildFooter(scene, panel, *screen);
    return screen;
}

}  // namespace Quarn
