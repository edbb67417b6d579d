#include "BrelvoMac/DeleteKeyCommandBridge.h"

#include <gtest/gtest.h>

namespace {

// Backspace with one object selected in the key window, the canvas focused.
DeleteKeyEventFacts accepted()
{
    DeleteKeyEventFacts facts;
    facts.key = Qt::Key_Backspace;
    facts.selectedObjectCount = 1;
    facts.canDelete = true;
    facts.bridgeHasWindow = true;
    facts.hasKeyWindow = true;
    facts.bridgeWindowIsKeyWindow = true;
    facts.responderWindowExists = true;
    return facts;
}

} // namespace

TEST(DeleteKeyCommandBridge, AcceptsOnlyDeleteRequestsOfTheKeyWindow)
{
    struct Case
    {
        const char* name;
        void (*change)(DeleteKeyEventFacts&);
        bool accepted;
    };
    const Case cases[] = {
        {"backspace", [](DeleteKeyEventFacts&) {}, true},
        {"forward delete", [](DeleteKeyEventFacts& f) { f.key = Qt::Key_Delete; }, true},
        {"with Ctrl", [](DeleteKeyEventFacts& f) { f.modifiers = Qt::ControlModifier; }, true},
        {"with Shift", [](DeleteKeyEventFacts& f) { f.modifiers = Qt::ShiftModifier; }, true},
        {"with Alt", [](DeleteKeyEventFacts& f) { f.modifiers = Qt::AltModifier; }, false},
        {"with Meta", [](DeleteKeyEventFacts& f) { f.modifiers = Qt::MetaModifier; }, false},
        {"another key", [](DeleteKeyEventFacts& f) { f.key = Qt::Key_Return; }, false},
        {"nothing selected", [](DeleteKeyEventFacts& f) { f.selectedObjectCount = 0; }, false},
        {"cannot delete", [](DeleteKeyEventFacts& f) { f.canDelete = false; }, false},
        {"modal dialog", [](DeleteKeyEventFacts& f) { f.hasModalWindow = true; }, false},
        {"other window key", [](DeleteKeyEventFacts& f) { f.bridgeWindowIsKeyWindow = false; },
         false},
        {"no key window",
         [](DeleteKeyEventFacts& f) {
             f.hasKeyWindow = false;
             f.bridgeWindowIsKeyWindow = false;
         },
         true},
        {"text field focused", [](DeleteKeyEventFacts& f) { f.firstResponderIsTextInput = true; },
         false},
        {"a view that deletes its own item focused",
         [](DeleteKeyEventFacts& f) { f.firstResponderDeletesItsOwnItem = true; }, false},
        {"no responder window",
         [](DeleteKeyEventFacts& f) {
             f.responderWindowExists = false;
             f.firstResponderIsTextInput = true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteKeyEventFacts facts = accepted();
        c.change(facts);
        EXPECT_EQ(decideDeleteKey(facts).isAccepted, c.accepted);
    }
}
