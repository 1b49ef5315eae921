// Owned windows: Show with an owner, the owner by name, windows that cannot own, an owner that hides,
// minimises or unloads taking its owned windows along, and links that never outlive a window.

#include "forms_fixture.h"

#include <memory>

namespace formstest {
namespace {

class OwnWindow : public Form {
public:
    OwnWindow(Application& app, const char16_t* name, Journal& journal) : Form(app, name), journal_(journal) {
        const std::string who = u8(name);
        onQueryUnload([this, who](int& cancel, int mode) {
            journal_.add(who + " QueryUnload " + std::to_string(mode));
            cancel = keep;
            if (onQuery) onQuery();
        });
        onUnload([this, who](int&) { journal_.add(who + " Unload"); });
    }

    CommandButton Command1{this, u"Command1"};
    int keep = 0;
    std::function<void()> onQuery;

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 3000, 2000);
        Command1.Move(100, 100, 1000, 400);
    }
    Journal& journal_;
};

struct Owners : HeadlessTest {
    Journal journal;
    OwnWindow main{app, u"Main", journal};
    OwnWindow tips{app, u"Tips", journal};
    OwnWindow note{app, u"Note", journal};

    std::string ownerByName(Form& window) { return u8(window.get(u"Owner").value.toText()); }
};

TEST_F(Owners, ShowWithAnOwnerLinksTheTwoAndALaterShowKeepsTheOwner) {
    main.Show();
    ASSERT_TRUE(tips.Show(vbModeless, &main));
    EXPECT_TRUE(tips.Visible());
    EXPECT_EQ(tips.owner(), &main);
    EXPECT_EQ(main.ownedWindows(), std::vector<Form*>{&tips});
    EXPECT_EQ(ownerByName(tips), "Main");
    EXPECT_EQ(ownerByName(main), "");
    EXPECT_EQ(tips.set(u"owner", forms::Value(u"Note")).code(), ErrorCode::ReadOnlyProperty);

    EXPECT_TRUE(tips.Show());
    EXPECT_EQ(tips.owner(), &main);
    note.Show();
    ASSERT_TRUE(tips.Show(vbModeless, &note)); // another owner takes it over
    EXPECT_EQ(tips.owner(), &note);
    EXPECT_TRUE(main.ownedWindows().empty());
    EXPECT_EQ(note.ownedWindows(), std::vector<Form*>{&tips});
}

TEST_F(Owners, AModalShowIsRefusedWithoutLoadingTheWindow) {
    main.Show();
    for (int modal : {vbModal, 2, -1}) {
        EXPECT_EQ(tips.Show(modal).code(), ErrorCode::InvalidCall) << modal;
        EXPECT_EQ(tips.Show(modal, &main).code(), ErrorCode::InvalidCall) << modal;
    }
    EXPECT_FALSE(tips.isLoaded());
    EXPECT_TRUE(main.ownedWindows().empty());
}

TEST_F(Owners, AWindowThatCannotOwnIsRefusedAndNothingIsShown) {
    // A window that is not loaded is not loaded just to own another.
    EXPECT_EQ(tips.Show(vbModeless, &main).code(), ErrorCode::InvalidCall);
    EXPECT_FALSE(main.isLoaded());
    EXPECT_FALSE(tips.isLoaded());

    // Itself, a window it owns, and one owned further down.
    main.Show();
    ASSERT_TRUE(tips.Show(vbModeless, &main));
    ASSERT_TRUE(note.Show(vbModeless, &tips));
    EXPECT_EQ(main.Show(vbModeless, &main).code(), ErrorCode::InvalidCall);
    EXPECT_EQ(main.Show(vbModeless, &tips).code(), ErrorCode::InvalidCall);
    EXPECT_EQ(main.Show(vbModeless, &note).code(), ErrorCode::InvalidCall);
    EXPECT_EQ(main.owner(), nullptr);
    EXPECT_EQ(note.owner(), &tips);

    // A window that is unloading cannot take a new owned window.
    note.Unload();
    Status duringUnload;
    main.onQuery = [&] { duringUnload = note.Show(vbModeless, &main); };
    ASSERT_TRUE(main.Unload());
    EXPECT_EQ(duringUnload.code(), ErrorCode::InvalidCall);
    EXPECT_EQ(note.owner(), nullptr);
}

TEST_F(Owners, AnOwnerThatUnloadsTakesItsOwnedWindowsAlongAfterItsOwnHandlers) {
    main.Show();
    tips.Show(vbModeless, &main);
    note.Show(vbModeless, &tips);
    journal.take();
    ASSERT_TRUE(main.Unload());
    EXPECT_EQ(journal.take(), "Main QueryUnload 1;Main Unload;Tips QueryUnload 5;Tips Unload;"
                              "Note QueryUnload 5;Note Unload;");
    for (Form* w : {static_cast<Form*>(&main), static_cast<Form*>(&tips), static_cast<Form*>(&note)}) {
        EXPECT_FALSE(w->isLoaded()) << u8(w->Name());
        EXPECT_EQ(w->owner(), nullptr) << u8(w->Name());
        EXPECT_TRUE(w->ownedWindows().empty()) << u8(w->Name());
    }
    // Loaded again, each starts on its own.
    main.Show();
    tips.Show();
    EXPECT_EQ(tips.owner(), nullptr);
    EXPECT_TRUE(main.ownedWindows().empty());

    // An owner whose own handlers keep it keeps its owned windows too.
    tips.Show(vbModeless, &main);
    main.keep = 1;
    journal.take();
    EXPECT_FALSE(main.Unload());
    EXPECT_EQ(journal.take(), "Main QueryUnload 1;");
    EXPECT_EQ(tips.owner(), &main);
}

TEST_F(Owners, AnOwnedWindowThatRefusesToGoStaysOnItsOwn) {
    main.Show();
    tips.Show(vbModeless, &main);
    tips.keep = 1;
    ASSERT_TRUE(main.Unload());
    EXPECT_TRUE(tips.isLoaded());
    EXPECT_TRUE(tips.Visible());
    EXPECT_EQ(tips.owner(), nullptr);
    EXPECT_EQ(ownerByName(tips), "");
    main.Show();
    EXPECT_TRUE(main.ownedWindows().empty());
}

TEST_F(Owners, AnOwnedWindowThatUnloadsLeavesItsOwner) {
    main.Show();
    tips.Show(vbModeless, &main);
    ASSERT_TRUE(tips.Unload());
    EXPECT_EQ(tips.owner(), nullptr);
    EXPECT_TRUE(main.ownedWindows().empty());
    tips.Show();
    EXPECT_EQ(tips.owner(), nullptr);
    journal.take();
    ASSERT_TRUE(main.Unload());
    EXPECT_EQ(journal.take(), "Main QueryUnload 1;Main Unload;");
    EXPECT_TRUE(tips.isLoaded());
}

TEST_F(Owners, OwnedWindowsHideWithAHiddenOrMinimisedOwnerAndComeBackWithIt) {
    const struct {
        const char* name;
        std::function<void(Form&)> conceal;
        std::function<void(Form&)> reveal;
    } ways[] = {
        {"hidden", [](Form& f) { f.Hide(); }, [](Form& f) { f.Show(); }},
        {"minimised", [](Form& f) { f.setWindowState(vbMinimized); },
         [](Form& f) { f.setWindowState(vbNormal); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        main.Show();
        tips.Show(vbModeless, &main);
        note.Show(vbModeless, &tips);
        EXPECT_EQ(app.focus(), &note.Command1);
        way.conceal(main);
        EXPECT_FALSE(tips.Visible());
        EXPECT_FALSE(note.Visible());
        EXPECT_TRUE(tips.isLoaded());
        EXPECT_EQ(app.focus(), nullptr); // no hidden window keeps the focus
        way.reveal(main);
        EXPECT_TRUE(tips.Visible());
        EXPECT_TRUE(note.Visible());
        EXPECT_EQ(app.focus(), &main.Command1); // the owner comes back active, not its owned windows
        EXPECT_EQ(note.owner(), &tips);
        main.Unload();
    }
}

TEST_F(Owners, WhatCodeDoesToAnOwnedWindowWinsOverItsOwner) {
    main.Show();
    tips.Show(vbModeless, &main);
    note.Show(vbModeless, &main);
    tips.Hide();
    main.setWindowState(vbMinimized);
    EXPECT_FALSE(note.Visible());
    note.Show(); // shown by code while the owner is minimised: it stays up
    EXPECT_TRUE(note.Visible());
    main.setWindowState(vbNormal);
    EXPECT_FALSE(tips.Visible()); // hidden by code before: the owner does not bring it back
    EXPECT_TRUE(note.Visible());

    // Hidden with the owner, then hidden by code: it stays hidden when the owner returns.
    tips.Show();
    main.Hide();
    tips.Hide();
    main.Show();
    EXPECT_FALSE(tips.Visible());
}

TEST_F(Owners, AWindowThatIsDestroyedLeavesNoLinkBehind) {
    main.Show();
    {
        OwnWindow owner(app, u"Owner", journal);
        owner.Show();
        tips.Show(vbModeless, &owner);
        OwnWindow owned(app, u"Owned", journal);
        owned.Show(vbModeless, &main);
        EXPECT_EQ(main.ownedWindows(), std::vector<Form*>{&owned});
    }
    EXPECT_EQ(tips.owner(), nullptr);
    EXPECT_TRUE(tips.Visible());
    EXPECT_TRUE(main.ownedWindows().empty());
    ASSERT_TRUE(main.Unload());
    EXPECT_TRUE(tips.isLoaded());
}

} // namespace
} // namespace formstest
