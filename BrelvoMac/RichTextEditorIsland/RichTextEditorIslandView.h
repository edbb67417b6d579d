#pragma once

#include <QPointer>
#include <QRectF>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

#include "BrelvoMac/RichTextEditorIsland/RichTextIslandSync.h"
#include "BrelvoMac/TypingUndoKeystroke.h"
#include "model/RichTextBlock.h"
#include "model/RichTextInlineStyleEngine.h"

class QColorDialog;
class QKeyEvent;
class RichTextIslandToolbar;

// The editable text of the island. Its own undo is off: Ctrl+Z and Ctrl+Shift+Z belong to the
// document's undo stack. Pasted content arrives as plain text in the current format and never
// loads a resource.
class RichTextIslandTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextIslandTextEdit(QWidget* parent = nullptr);

    // Asked when the key reaches the editor (no window shortcut took it).
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    // A plain Escape: editing ends.
    std::function<void()> onEscape;

    // The typing key being handled, for the undo of a burst of typing.
    TypingUndoKeystroke& keystroke() { return m_keystroke; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    TypingUndoKeystroke m_keystroke;
};

// The in-place editor of one rich-text block, laid over the canvas by the canvas's island
// host: the text exactly over the block and the formatting bar above it. Every change of the
// text is read back into the block and handed to `onRichTextBlockChange`; a click beside the
// text, or the application going inactive, asks to end editing.
class RichTextEditorIslandView : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextEditorIslandView(QWidget* parent = nullptr);
    ~RichTextEditorIslandView() override;

    std::function<void(const RichTextBlock&)> onRichTextBlockChange;
    // Instead of onRichTextBlockChange for a change made by a typing key: the keystroke's edit,
    // so that a burst of typing is one undo step.
    std::function<void(const RichTextBlock&, const TypingUndoEdit&)> onRichTextBlockTyped;
    std::function<void()> onRequestEndEditing;
    // The text view's selection as a model selection (none for a caret), each time it changes.
    std::function<void(const std::optional<RichTextInlineSelection>&)> onSelectionChange;

    // The block as the document holds it and where its text and the bar go (island points,
    // top-left origin).
    void update(const RichTextBlock& block, const QRectF& textRect, const QRectF& toolbarRect,
                double fontReferenceWidth);
    // The island's part over the canvas, in island points: the bar stays inside it and inside
    // what the parent shows, narrowing or wrapping there, with its bottom edge kept. The whole
    // island when not given.
    void setToolbarRoom(const std::optional<QRectF>& room);
    // Where the bar is now, in island points.
    QRect toolbarGeometry() const;
    // The caret where a double-click opened the block, in place of the whole text selected.
    void setCaretAtGlobalPoint(QPoint globalPoint);
    // Reads the text back once more; the result goes to the host when changed.
    void persist();
    // Editing ended: the next block loads afresh and the colour dialog is let go.
    void reset();
    // One toolbar command over the selected text; nothing on a caret.
    void apply(const RichTextInlineStyleCommand& command);
    // F6 and Ctrl+Tab: from the text into the bar, from the bar back to the text.
    void switchFocusBetweenTextAndToolbar();

    RichTextIslandTextEdit* textEdit() const { return m_textEdit; }
    RichTextIslandToolbar* toolbar() const { return m_toolbar; }
    const RichTextIslandSync& sync() const { return m_sync; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The island's chords win over the window's menu while its text or bar has focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class IslandKey { none, bold, italic, underline, switchFocus, backToText };
    IslandKey islandKey(const QKeyEvent& key, bool inToolbar) const;
    void load(const RichTextBlock& block);
    void placeToolbar();
    void textChanged();
    void refreshToolbar();
    void reportSelection();
    // The colours of the selected text by stretch, so that cancelling the dialog puts them back.
    struct SelectedColors
    {
        struct Stretch
        {
            int start = 0;
            int length = 0;
            QString colorHex;
        };
        QString text;
        int anchor = 0;
        int position = 0;
        QList<Stretch> stretches;
    };
    void chooseColor();
    std::optional<SelectedColors> selectedColors() const;
    void restoreColors(const std::optional<SelectedColors>& colors);
    void requestEndEditing();

    bool m_focusPending = false;
    std::optional<QPoint> m_pendingCaret;
    RichTextIslandTextEdit* m_textEdit = nullptr;
    RichTextIslandToolbar* m_toolbar = nullptr;
    RichTextIslandSync m_sync;
    double m_fontReferenceWidth = 1;
    QRectF m_toolbarRect;
    std::optional<QRectF> m_toolbarRoom;
    bool m_isApplyingProgrammaticUpdate = false;
    bool m_ownsColorDialog = false;
    bool m_isSyncingColorDialog = false;
    std::optional<SelectedColors> m_colorsBeforeDialog;
    bool m_didFocus = false;
    bool m_didReportSelection = false;
    std::optional<RichTextInlineSelection> m_reportedSelection;
};
