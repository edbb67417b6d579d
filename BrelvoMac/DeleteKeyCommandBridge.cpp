/*
 * Turns Backspace and Forward Delete presses in the application's widgets into a request to delete
 * the canvas selection. eventFilter() picks out the key press, decision() collects the facts from
 * Qt and the handlers, and decideDeleteKey() judges them without touching a widget. An accepted
 * press is consumed and the delete handler runs on a later turn of the event loop; a refused one
 * goes on to its receiver. Widgets that handle these keys themselves are marked through
 * keepDeleteKeys().
 */
#include "BrelvoMac/DeleteKeyCommandBridge.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

bool isTextInput(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // The viewport of a text view receives its key presses.
    const QWidget* parent = widget->parentWidget();
    return parent &&
           (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent));
}

// The setter and the lookup share this name, so a mark is found without the marked widget needing
// a special class.
constexpr char keepsDeleteKeysProperty[] = "brelvoKeepsDeleteKeys";

// Walks up from the widget to its window, which is itself tested before the walk stops. A mark on
// a panel therefore covers the widgets inside it; null gives false.
bool keepsDeleteKeys(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(keepsDeleteKeysProperty).toBool())
            return true;
        if (widget->isWindow())
            return false;
    }
    return false;
}

} // namespace

DeleteKeyDebugSnapshot DeleteKeyDebugSnapshot::initial()
{
    return {QStringLiteral("Keyboard Event Debugger"),
            false,
            {QStringLiteral("Waiting for keyDown events."),
             QStringLiteral("Press Backspace or Forward Delete with a canvas object selected.")}};
}

// The first matching rule wins and supplies the reason. Alt+Delete with nothing selected reports
// the modifier, not the empty selection.
DeleteKeyEventDecision decideDeleteKey(const DeleteKeyEventFacts& facts)
{
    if (facts.key != Qt::Key_Backspace && facts.key != Qt::Key_Delete)
        return {false, QStringLiteral("not a delete key")};
    // Shift and Ctrl do not refuse the key. On macOS, Qt by default reports the Control key as
    // Meta and Command as Ctrl, so Control refuses and Command passes.
    if (facts.modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return {false, QStringLiteral("Alt or Meta held")};
    if (facts.selectedObjectCount < 1)
        return {false, QStringLiteral("no canvas object selected")};
    if (!facts.canDelete)
        return {false, QStringLiteral("the window cannot delete now")};
    if (facts.hasModalWindow)
        return {false, QStringLiteral("a modal window is open")};
    // Refuses only when both windows are known and differ; with no active window the rule is
    // passed over.
    if (facts.bridgeHasWindow && facts.hasKeyWindow && !facts.bridgeWindowIsKeyWindow)
        return {false, QStringLiteral("another window is active")};
    // Must precede the two focus rules, whose facts are gathered only when there is a responder
    // window.
    if (!facts.responderWindowExists)
        return {true, QStringLiteral("no responder window")};
    if (facts.firstResponderIsTextInput)
        return {false, QStringLiteral("a text field has the focus")};
    if (facts.firstResponderDeletesItsOwnItem)
        return {false, QStringLiteral("the focused view deletes its own item")};
    return {true, QStringLiteral("delete request")};
}

DeleteKeyCommandBridge::DeleteKeyCommandBridge(QWidget* view, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_handlers(std::move(handlers))
{
    // A filter on the application object sees events before their receivers do, whichever widget
    // has the focus.
    qApp->installEventFilter(this);
}

DeleteKeyCommandBridge::~DeleteKeyCommandBridge()
{
    // The application object may already be gone when the bridge is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

DeleteKeyEventDecision DeleteKeyCommandBridge::decision(const QKeyEvent& event,
                                                        QObject* receiver) const
{
    DeleteKeyEventFacts facts;
    facts.key = event.key();
    facts.modifiers = event.modifiers();
    // A missing handler counts as nothing selected, which refuses the key.
    facts.selectedObjectCount =
        m_handlers.selectedObjectCount ? m_handlers.selectedObjectCount() : 0;
    facts.canDelete = m_handlers.canDelete && m_handlers.canDelete();
    facts.hasModalWindow = QApplication::activeModalWidget() != nullptr;
    QWidget* bridgeWindow = m_view ? m_view->window() : nullptr;
    QWidget* keyWindow = QApplication::activeWindow();
    facts.bridgeHasWindow = bridgeWindow != nullptr;
    facts.hasKeyWindow = keyWindow != nullptr;
    facts.bridgeWindowIsKeyWindow = bridgeWindow == keyWindow;
    QWidget* eventWidget = qobject_cast<QWidget*>(receiver);
    QWidget* responderWindow = eventWidget ? eventWidget->window() : nullptr;
    // The receiver's own window comes first, then the active window, then the bridge's.
    if (!responderWindow)
        responderWindow = keyWindow ? keyWindow : bridgeWindow;
    facts.responderWindowExists = responderWindow != nullptr;
    if (responderWindow) {
        QWidget* focus = responderWindow->focusWidget();
        // Falls back to the receiver when the window has no focus widget; both helpers accept
        // null.
        facts.firstResponderIsTextInput = isTextInput(focus ? focus : eventWidget);
        facts.firstResponderDeletesItsOwnItem = keepsDeleteKeys(focus ? focus : eventWidget);
    }
    return decideDeleteKey(facts);
}

void DeleteKeyCommandBridge::keepDeleteKeys(QWidget* widget)
{
    if (widget)
        widget->setProperty(keepsDeleteKeysProperty, true);
}

bool DeleteKeyCommandBridge::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also delivers key presses to the native window object; the widget test leaves those out.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
        return false;
    const DeleteKeyEventDecision verdict = decision(*key, watched);
    if (m_isDebugEnabled && m_handlers.onDebugEvent) {
        DeleteKeyDebugSnapshot snapshot{
            QStringLiteral("Keyboard Event Debugger"),
            verdict.isAccepted,
            {verdict.reason, QStringLiteral("key code %1").arg(key->key())}};
        // The snapshot is captured by value because the event is gone by then. Refused presses are
        // reported too, and the handler is tested again when the timer fires.
        QTimer::singleShot(0, this, [this, snapshot] {
            if (m_handlers.onDebugEvent)
                m_handlers.onDebugEvent(snapshot);
        });
    }
    // If the receiver ignores the press, Qt offers it to the parent widget and this filter judges
    // it again.
    if (!verdict.isAccepted)
        return false;
    // Deferred so that the deletion does not run while Qt is still dispatching the key. With the
    // bridge as context, a pending call is dropped if the bridge is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (m_handlers.onDelete)
            m_handlers.onDelete();
    });
    // Stops delivery, so the focused widget does not act on the same press.
    return true;
}
