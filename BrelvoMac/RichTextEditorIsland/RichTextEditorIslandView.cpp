#include "BrelvoMac/RichTextEditorIsland/RichTextEditorIslandView.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <utility>

#include "BrelvoMac/Inspector/EmojiTextHighlighter.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandDocument.h"
#include "BrelvoMac/RichTextEditorIsland/RichTextIslandToolbar.h"
#include "rendering/RichTextAttributedRunCodec.h"

namespace {

// One colour dialog for every island of the application; the island that opened it last owns
// it until the island goes.
QColorDialog* sharedColorDialog()
{
    static QPointer<QColorDialog> dialog;
    if (!dialog) {
        dialog = new QColorDialog();
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        dialog->setWindowTitle(QCoreApplication::translate("RichTextEditorIsland", "Text Color"));
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    return dialog;
}

// What a typed character looks like; a change starts a new undo step.
QString typingStyleKey(const QTextCharFormat& format)
{
    return format.font().key() + u'|' + format.foreground().color().name(QColor::HexArgb) + u'|' +
           QString::number(format.fontLetterSpacing()) + u'|' +
           QString::number(int(format.underlineStyle()));
}

} // namespace

RichTextIslandTextEdit::RichTextIslandTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("richTextIslandTextEdit"));
    setAccessibleName(tr("Rich Text Canvas Editor"));
    // Emoji sequences show whole while editing, as the canvas draws them.
    new EmojiTextHighlighter(document());
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    QPalette colors = palette();
    QColor tint = colors.color(QPalette::Highlight);
    tint.setAlphaF(0.08);
    colors.setColor(QPalette::Base, tint);
    setPalette(colors);
    viewport()->setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "QTextEdit#richTextIslandTextEdit { border: 1px solid palette(highlight); }"));
}

bool RichTextIslandTextEdit::event(QEvent* event)
{
    // Leave Ctrl+Z to the window's Undo command instead of the editor's own (switched off).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void RichTextIslandTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        if (onUndo)
            onUndo();
        return event->accept();
    }
    if (event->matches(QKeySequence::Redo)) {
        if (onRedo)
            onRedo();
        return event->accept();
    }
    if (event->key() == Qt::Key_Escape &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && onEscape) {
        onEscape();
        return event->accept();
    }
    const QTextCursor cursor = textCursor();
    m_keystroke.begin(event, cursor.position(), cursor.hasSelection(),
                      typingStyleKey(currentCharFormat()));
    QTextEdit::keyPressEvent(event);
    m_keystroke.end();
}

bool RichTextIslandTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void RichTextIslandTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // Plain text in the format at the cursor: nothing foreign enters the block's runs.
    QTextCursor cursor = textCursor();
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    cursor.insertText(text, cursor.charFormat());
    setTextCursor(cursor);
}

QVariant RichTextIslandTextEdit::loadResource(int, const QUrl&)
{
    return {};
}

RichTextEditorIslandView::RichTextEditorIslandView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("richTextEditorIsland"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_textEdit = new RichTextIslandTextEdit(this);
    m_toolbar = new RichTextIslandToolbar(this);
    m_toolbar->onCommand = [this](const RichTextInlineStyleCommand& command) { apply(command); };
    m_toolbar->onChooseColor = [this] { chooseColor(); };
    connect(m_textEdit, &QTextEdit::textChanged, this, &RichTextEditorIslandView::textChanged);
    connect(m_textEdit, &QTextEdit::cursorPositionChanged, this,
            &RichTextEditorIslandView::refreshToolbar);
    connect(m_textEdit, &QTextEdit::selectionChanged, this, [this] {
        refreshToolbar();
        if (!m_isApplyingProgrammaticUpdate)
            reportSelection();
    });
    // Editing ends one turn after the application goes inactive.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive && isVisible())
                    QTimer::singleShot(0, this, [this] { requestEndEditing(); });
            });
}

RichTextEditorIslandView::~RichTextEditorIslandView()
{
    if (m_ownsColorDialog)
        sharedColorDialog()->disconnect(this);
}

void RichTextEditorIslandView::update(const RichTextBlock& block, const QRectF& textRect,
                                      const QRectF& toolbarRect, double fontReferenceWidth)
{
    m_textEdit->setGeometry(textRect.toAlignedRect());
    m_toolbarRect = toolbarRect;
    placeToolbar();
    m_fontReferenceWidth = std::max(fontReferenceWidth, 1.0);
    switch (m_sync.update(block, m_fontReferenceWidth)) {
    case RichTextIslandSync::UpdateAction::acknowledge:
        return;
    case RichTextIslandSync::UpdateAction::keep:
        break;
    case RichTextIslandSync::UpdateAction::load:
        load(block);
        break;
    }
    if (!m_didFocus && isVisible()) {
        m_didFocus = true;
        m_focusPending = true;
        QTimer::singleShot(0, m_textEdit, [this] {
            m_focusPending = false;
            m_textEdit->setFocus(Qt::OtherFocusReason);
            if (const std::optional<QPoint> caret = std::exchange(m_pendingCaret, std::nullopt))
                setCaretAtGlobalPoint(*caret);
            else
                m_textEdit->selectAll();
        });
    }
    refreshToolbar();
}

void RichTextEditorIslandView::setCaretAtGlobalPoint(QPoint globalPoint)
{
    if (m_focusPending) {
        m_pendingCaret = globalPoint;
        return;
    }
    const QPoint local = m_textEdit->viewport()->mapFromGlobal(globalPoint);
    if (m_textEdit->viewport()->rect().contains(local))
        m_textEdit->setTextCursor(m_textEdit->cursorForPosition(local));
}

void RichTextEditorIslandView::setToolbarRoom(const std::optional<QRectF>& room)
{
    if (m_toolbarRoom == room)
        return;
    m_toolbarRoom = room;
    placeToolbar();
}

QRect RichTextEditorIslandView::toolbarGeometry() const
{
    return m_toolbar->geometry();
}

void RichTextEditorIslandView::placeToolbar()
{
    if (m_toolbarRect.isEmpty())
        return;
    // On a narrow canvas the island overhangs it and the viewport cuts it: the bar keeps to
    // what is seen of the canvas, 8 points in from its sides.
    constexpr double kMargin = 8;
    QRectF room = m_toolbarRoom.value_or(QRectF(rect()));
    if (const QWidget* parent = parentWidget())
        room &= QRectF(QRect(mapFromParent(QPoint(0, 0)), parent->size()));
    room.adjust(kMargin, 0, -kMargin, 0);
    const double width = std::max(std::min(m_toolbarRect.width(), room.width()),
                                  double(RichTextIslandToolbar::kTwoRowMinimumWidth));
    const double x = room.width() >= width
                         ? std::clamp(m_toolbarRect.x(), room.left(), room.right() - width)
                         : room.center().x() - width / 2;
    const double height =
        std::max<double>(m_toolbar->heightForWidth(int(width)), m_toolbarRect.height());
    // A wrapped bar grows upwards, never above the island's top margin; where that would cover
    // the text, it goes below the text instead when there is room.
    const double top = std::min(kMargin, m_toolbarRect.y());
    double y = m_toolbarRect.bottom() - height;
    if (y < top) {
        y = top;
        const QRect text = m_textEdit->geometry();
        const double below = text.bottom() + 1 + kMargin;
        if (height > m_toolbarRect.height() && y + height > text.top() &&
            below + height <= this->height() - kMargin)
            y = below;
    }
    const QRect geometry = QRectF(x, y, width, height).toAlignedRect();
    if (m_toolbar->geometry() != geometry)
        m_toolbar->setGeometry(geometry);
}

void RichTextEditorIslandView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On the application, and installed last, so that the island sees its keys before the
    // window's menu, which lets its shortcuts win over text fields.
    qApp->installEventFilter(this);
}

void RichTextEditorIslandView::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void RichTextEditorIslandView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeToolbar();
}

void RichTextEditorIslandView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToolbar();
}

void RichTextEditorIslandView::load(const RichTextBlock& block)
{
    m_isApplyingProgrammaticUpdate = true;
    QTextCursor cursor = m_textEdit->textCursor();
    const qint64 length = block.text.size();
    const qint64 start = std::clamp<qint64>(cursor.selectionStart(), 0, length);
    const qint64 end = std::clamp<qint64>(cursor.selectionEnd(), start, length);
    RichTextIslandDocument::load(*m_textEdit->document(), block, m_fontReferenceWidth);
    cursor = QTextCursor(m_textEdit->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    m_textEdit->setTextCursor(cursor);
    m_sync.loaded(block, m_fontReferenceWidth);
    m_isApplyingProgrammaticUpdate = false;
    refreshToolbar();
    // The clamped selection is what the view shows now.
    reportSelection();
}

void RichTextEditorIslandView::reportSelection()
{
    if (!m_sync.block())
        return;
    const QTextCursor cursor = m_textEdit->textCursor();
    const std::optional<RichTextInlineSelection> selection =
        RichTextInlineStyleEngine::normalizedSelection(
            *m_sync.block(), RichTextRange{cursor.selectionStart(),
                                           cursor.selectionEnd() - cursor.selectionStart()});
    if (m_didReportSelection && selection == m_reportedSelection)
        return;
    m_didReportSelection = true;
    m_reportedSelection = selection;
    if (onSelectionChange)
        onSelectionChange(selection);
}

void RichTextEditorIslandView::persist()
{
    if (!m_sync.block())
        return;
    const RichTextBlock decoded = RichTextIslandDocument::read(
        *m_textEdit->document(), *m_sync.block(), m_fontReferenceWidth);
    if (!m_sync.persist(decoded, m_fontReferenceWidth))
        return;
    const std::optional<TypingUndoEdit> typed =
        m_textEdit->keystroke().edit(decoded.id, m_textEdit->textCursor().position());
    if (typed && onRichTextBlockTyped)
        onRichTextBlockTyped(decoded, *typed);
    else if (onRichTextBlockChange)
        onRichTextBlockChange(decoded);
}

void RichTextEditorIslandView::reset()
{
    m_sync = RichTextIslandSync();
    m_textEdit->keystroke().endSession();
    m_didFocus = false;
    m_didReportSelection = false;
    m_reportedSelection.reset();
    if (m_ownsColorDialog) {
        sharedColorDialog()->disconnect(this);
        m_ownsColorDialog = false;
    }
    m_colorsBeforeDialog.reset();
}

void RichTextEditorIslandView::textChanged()
{
    if (m_isApplyingProgrammaticUpdate)
        return;
    persist();
    refreshToolbar();
}

void RichTextEditorIslandView::apply(const RichTextInlineStyleCommand& command)
{
    QTextCursor cursor = m_textEdit->textCursor();
    if (!cursor.hasSelection()) {
        // Nothing was stored: the fields go back to the style at the caret.
        refreshToolbar();
        return;
    }
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    m_isApplyingProgrammaticUpdate = true;
    RichTextIslandDocument::apply(cursor, command, m_fontReferenceWidth);
    m_isApplyingProgrammaticUpdate = false;
    QTextCursor restored(m_textEdit->document());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    m_textEdit->setTextCursor(restored);
    persist();
    refreshToolbar();
}

void RichTextEditorIslandView::refreshToolbar()
{
    if (!m_sync.block())
        return;
    const QTextCursor cursor = m_textEdit->textCursor();
    const int length = m_textEdit->document()->characterCount() - 1;
    QTextCharFormat format;
    if (length < 1) {
        format = m_textEdit->currentCharFormat();
    } else {
        // The style of the first selected character, or of the one before the caret.
        QTextCursor probe(m_textEdit->document());
        const int start = cursor.selectionStart();
        const int at = cursor.hasSelection() ? std::min(length - 1, start)
                                             : std::max(std::min(start - 1, length - 1), 0);
        probe.setPosition(at);
        probe.setPosition(at + 1, QTextCursor::KeepAnchor);
        format = probe.charFormat();
    }
    const RichTextResolvedStyle style =
        RichTextIslandDocument::styleAt(format, *m_sync.block(), m_fontReferenceWidth);
    m_toolbar->showStyle(style);
    const RichTextIslandDocument::SelectionToggles toggles =
        RichTextIslandDocument::selectionToggles(cursor, style, *m_sync.block(),
                                                 m_fontReferenceWidth);
    m_toolbar->showToggles(toggles.bold, toggles.italic, toggles.underlined);
    if (m_ownsColorDialog) {
        m_isSyncingColorDialog = true;
        if (const auto color = RichTextInlineStyleEngine::normalizedHexRGB(style.colorHex))
            sharedColorDialog()->setCurrentColor(QColor(*color));
        m_isSyncingColorDialog = false;
    }
}

void RichTextEditorIslandView::chooseColor()
{
    QColorDialog* dialog = sharedColorDialog();
    if (m_ownsColorDialog && dialog->isVisible()) {
        dialog->raise();
        return;
    }
    dialog->disconnect();
    m_ownsColorDialog = true;
    m_colorsBeforeDialog = selectedColors();
    connect(dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
        if (!m_ownsColorDialog || m_isSyncingColorDialog)
            return;
        apply(RichTextInlineStyleCommand::colorHex(
            RichTextAttributedRunCodec::hexRGBString(color.toRgb())));
    });
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (m_ownsColorDialog && result != QDialog::Accepted)
            restoreColors(m_colorsBeforeDialog);
        m_colorsBeforeDialog.reset();
    });
    refreshToolbar();
    dialog->show();
    dialog->raise();
}

std::optional<RichTextEditorIslandView::SelectedColors>
RichTextEditorIslandView::selectedColors() const
{
    const QTextCursor cursor = m_textEdit->textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    SelectedColors colors{
        m_textEdit->document()->toPlainText(), cursor.anchor(), cursor.position(), {}};
    QTextCursor probe(m_textEdit->document());
    for (int at = cursor.selectionStart(); at < cursor.selectionEnd(); ++at) {
        probe.setPosition(at + 1); // the format of the character before the position
        const QString hex =
            probe.charFormat().stringProperty(RichTextIslandDocument::modelColorHex);
        if (!colors.stretches.isEmpty() && colors.stretches.last().colorHex == hex)
            ++colors.stretches.last().length;
        else
            colors.stretches.append({at, 1, hex});
    }
    return colors;
}

void RichTextEditorIslandView::restoreColors(const std::optional<SelectedColors>& colors)
{
    // Text typed while the dialog was open moves the stretches: leave the colours as they are.
    if (!colors || !m_sync.block() || m_textEdit->document()->toPlainText() != colors->text)
        return;
    m_isApplyingProgrammaticUpdate = true;
    for (const SelectedColors::Stretch& stretch : colors->stretches) {
        if (stretch.colorHex.isEmpty())
            continue;
        QTextCursor cursor(m_textEdit->document());
        cursor.setPosition(stretch.start);
        cursor.setPosition(stretch.start + stretch.length, QTextCursor::KeepAnchor);
        RichTextIslandDocument::apply(
            cursor, RichTextInlineStyleCommand::colorHex(stretch.colorHex), m_fontReferenceWidth);
    }
    m_isApplyingProgrammaticUpdate = false;
    QTextCursor restored(m_textEdit->document());
    restored.setPosition(colors->anchor);
    restored.setPosition(colors->position, QTextCursor::KeepAnchor);
    m_textEdit->setTextCursor(restored);
    persist();
    refreshToolbar();
}

void RichTextEditorIslandView::requestEndEditing()
{
    if (onRequestEndEditing)
        onRequestEndEditing();
}

RichTextEditorIslandView::IslandKey RichTextEditorIslandView::islandKey(const QKeyEvent& key,
                                                                        bool inToolbar) const
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_F6 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return IslandKey::switchFocus;
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
        (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier)
        return IslandKey::switchFocus;
    if (inToolbar && key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return IslandKey::backToText;
    if (modifiers != Qt::ControlModifier)
        return IslandKey::none;
    switch (key.key()) {
    case Qt::Key_B:
        return IslandKey::bold;
    case Qt::Key_I:
        return IslandKey::italic;
    case Qt::Key_U:
        return IslandKey::underline;
    default:
        return IslandKey::none;
    }
}

bool RichTextEditorIslandView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inToolbar = watched != m_textEdit;
    if (!widget || (inToolbar && !m_toolbar->focusableControls().contains(widget)))
        return QWidget::eventFilter(watched, event);
    const IslandKey key = islandKey(*static_cast<QKeyEvent*>(event), inToolbar);
    if (key == IslandKey::none)
        return QWidget::eventFilter(watched, event);
    // Accepting the override keeps Ctrl+I from the menu's Import Image; the press follows.
    event->accept();
    if (type == QEvent::ShortcutOverride)
        return true;
    switch (key) {
    case IslandKey::bold:
        m_toolbar->toggle(RichTextIslandToolbar::StyleToggle::bold);
        break;
    case IslandKey::italic:
        m_toolbar->toggle(RichTextIslandToolbar::StyleToggle::italic);
        break;
    case IslandKey::underline:
        m_toolbar->toggle(RichTextIslandToolbar::StyleToggle::underline);
        break;
    case IslandKey::switchFocus:
        switchFocusBetweenTextAndToolbar();
        break;
    case IslandKey::backToText:
        m_textEdit->setFocus(Qt::ShortcutFocusReason);
        break;
    case IslandKey::none:
        break;
    }
    return true;
}

void RichTextEditorIslandView::switchFocusBetweenTextAndToolbar()
{
    if (m_toolbar->isAncestorOf(QApplication::focusWidget())) {
        m_textEdit->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    for (QWidget* control : m_toolbar->focusableControls()) {
        if (control->isEnabled() && control->isVisible()) {
            control->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void RichTextEditorIslandView::mousePressEvent(QMouseEvent* event)
{
    // The island covers the canvas: a click beside the text and the bar ends editing.
    event->accept();
    requestEndEditing();
}
