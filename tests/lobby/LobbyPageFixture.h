#pragma once
// A new player walked from the title into the lobby, with one of its pages shown by
// its tab, as the page tests start.
#include <gtest/gtest.h>

#include <string>

#include "grill/ShiftFixture.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace lobbytest {

template <class Page>
struct PageTest : ::testing::Test {
    zt::GameHarness h;
    Page* page = nullptr;
    Info::Chef_Save_Item& record() { return Info::Chef_Save_Item::Singleton(); }
    bool Shown(const std::string& path) {
        engine::Node* n = h.Find(path);
        return n && n->activeInHierarchy();
    }

    // Walks in and shows lobby page `tab` (0 shop … 4 achievements), whose content
    // node is at `path`.
    void Enter(int tab, const std::string& path) {
        zt::WalkToLobby(h);
        ASSERT_TRUE(h.Tap("Canvas/TabBar/tab_" + std::to_string(tab)));
        h.StepSeconds(1.5);  // the pages glide there
        engine::Node* n = h.Find(path);
        ASSERT_NE(n, nullptr) << path;
        page = n->GetComponent<Page>();
        ASSERT_NE(page, nullptr) << path;
        h.StepFrames(2);
    }
};

}  // namespace lobbytest
