// GUILeaderboard is the leaderboard screen, opened by the Leaderboard buttons of the game-over
// screen and the pause popup: three tabs over one list of rows. "Daily" is today's top 50 from
// the score service, ten rows a page, the player's row marked; "Around me" is the player's rank
// with up to five rows above and below; "My best" is the player's own ten best endless scores
// with their dates, kept on the device. Over the rows it shows why there are none: loading, no
// connection (with Retry), no scores yet today, or no service in this build. Above them the
// player's drawn name with a button to draw another; below them the player's rank, the scores
// still waiting to be sent and the last one the service refused.
//
// It reads the client through m_Client each frame it is up (the view is redrawn when the
// client's version changes) and the local list through m_Bests; the scene builder wires both.
// A popup (BasePopup); the scene owns it, the game manager borrows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/services/leaderboard/LeaderboardClient.h"
#include "game/ui/BasePopup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Quarn {

class GUILeaderboard : public BasePopup {
public:
    static constexpr int kSortingOrder = 110;  // over the game-over screen and the pause popup
    static constexpr int kRows = 11;           // the around-me list: five, the player, five
    static constexpr int kPageRows = 10;

    enum class Tab { Daily, Around, Best };

    // One of the player's endless results.
    struct Best {
        int score = 0;
        std::string date;  // "YYYY-MM-DD"; empty for the high score kept from before the list
    };
    std::function<Vantor::Leaderboard::LeaderboardClient*()> m_Client;
    std::function<std::vector<Best>()> m_Bests;
    std::function<std::string()> m_Today;  // today's UTC day, "YYYY-MM-DD"

    // One line of the list.
    struct RowView {
        engine::SceneObject* object = nullptr;
        engine::Image* face = nullptr;
        engine::Text* rank = nullptr;
        engine::Text* name = nullptr;
        engine::Text* score = nullptr;
    };
    std::array<RowView, kRows> m_RowViews{};
    std::array<engine::SceneObject*, 3> m_TabButtons{};
    engine::Text* m_NameText = nullptr;
    engine::Text* m_MessageText = nullptr;
    engine::Text* m_RankText = nullptr;
    engine::Text* m_NoticeText = nullptr;
    engine::Text* m_PageText = nullptr;
    engine::SceneObject* m_NameButton = nullptr;
    engine::SceneObject* m_RetryButton = nullptr;
    engine::SceneObject* m_PrevButton = nullptr;
    engine::SceneObject* m_NextButton = nullptr;

    // Opens on the Daily tab and asks the client for today's lists; `onClosed` runs once the
    // screen is put away.
    void Open(Callback onClosed);
    void Update() override;
    void OnHided() override;
    void PressedClose();
    void PressedRetry();
    void PressedName();
    void PressedTab(Tab tab);
    void PressedPage(int step);

    bool isOpen() const { return pStatus() == StatusEnums::Shown || pStatus() == StatusEnums::Showing; }
    Tab tab() const { return m_Tab; }
    int page() const { return m_Page; }
    int pageCount() const;
    const std::string& date() const { return m_Date; }
    // What the list shows now, and the words over it (empty when the rows speak for themselves).
    const std::vector<Vantor::Leaderboard::Row>& shownRows() const { return m_Shown; }
    const std::string& message() const { return m_Message; }
    // "online", "offline", "empty" or "loading": what the service's lists are in.
    std::string stateName() const;
    Vantor::Leaderboard::LeaderboardClient* client() const { return m_Client ? m_Client() : nullptr; }

    static GUILeaderboard* Create(engine::Scene& scene);

protected:
    void ReleaseMembers() override;

private:
    void Refresh();
    std::vector<Vantor::Leaderboard::Row> RowsOfTab(const Vantor::Leaderboard::LeaderboardClient* client) const;
    std::string MessageOfTab(const Vantor::Leaderboard::LeaderboardClient* client) const;
    void ShowRows();
    void ShowFooter(const Vantor::Leaderboard::LeaderboardClient* client);

    Tab m_Tab = Tab::Daily;
    int m_Page = 0;
    std::string m_Date;
    uint64_t m_ShownVersion = 0;
    uint64_t m_ShownSettings = 0;  // the texts are the language's of this settings version
    std::vector<Vantor::Leaderboard::Row> m_Shown;
    std::string m_Message;
    Callback m_OnClosed;
};

// "{n}" in `text` replaced by `value`.
std::string FillIn(std::string text, std::string_view key, std::string_view value);

}  // namespace Quarn
