#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QWidget;

// What one key press looks like to the delete-key bridge.
struct DeleteKeyEventFacts
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    qsizetype selectedObjectCount = 0;
    bool canDelete = false;
    bool hasModalWindow = false;
    bool bridgeHasWindow = false;
    bool hasKeyWindow = false;
    bool bridgeWindowIsKeyWindow = false;
    bool responderWindowExists = false;
    bool firstResponderIsTextInput = false;
    bool firstResponderDeletesItsOwnItem = false;
};

struct DeleteKeyEventDecision
{
    bool isAccepted = false;
    QString reason;

    bool operator==(const DeleteKeyEventDecision&) const = default;
};

// A decision report of the bridge, kept by the window for debugging.
struct DeleteKeyDebugSnapshot
{
    QString title;
    bool isAccepted = false;
    QStringList lines;

    static DeleteKeyDebugSnapshot initial();
    bool operator==(const DeleteKeyDebugSnapshot&) const = default;
};

// Backspace or Delete with canvas objects selected is a delete request of the window, unless
// the key press belongs to text editing, to a view that deletes its own item, a modal dialog or
// another window; Alt and Meta keep the key for the system.
DeleteKeyEventDecision decideDeleteKey(const DeleteKeyEventFacts& facts);

// Watches the application's key presses for one document window and hands accepted delete
// requests to it one event-loop turn later; every other key press goes on unchanged.
class DeleteKeyCommandBridge : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<qsizetype()> selectedObjectCount;
        std::function<bool()> canDelete;
        std::function<void()> onDelete;
        std::function<void(const DeleteKeyDebugSnapshot&)> onDebugEvent;
    };

    DeleteKeyCommandBridge(QWidget* view, Handlers handlers, QObject* parent = nullptr);
    ~DeleteKeyCommandBridge() override;

    void setDebugEnabled(bool enabled) { m_isDebugEnabled = enabled; }
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    DeleteKeyEventDecision decision(const QKeyEvent& event, QObject* receiver) const;

    // Leaves Backspace and Delete to this widget, and to what it contains, while it or a child
    // has the focus: it deletes its own item with them.
    static void keepDeleteKeys(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    Handlers m_handlers;
    bool m_isDebugEnabled = false;
};
