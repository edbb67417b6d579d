/*
 * Opens the framework and Giphy sheets, runs the rename, delete and slide-adding edits, and
 * forwards imports and exports to the handlers held by services(). Those edits go through
 * perform(), which hands them a WorkspaceCommandContext, while selection changes go through
 * editState(). Questions to the user come from alertPresenter(), which lets a presenter set on the
 * window stand in for the real dialogs.
 */
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/Frameworks/CarouselFrameworkPickerView.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/Stock/GiphyMediaPickerView.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"
#include "BrelvoMac/WorkspaceFocus.h"
#include "model/ProjectMutationsSettings.h"

// The window's sheets, alerts and the commands served outside it.

void NativeWorkspaceView::showFrameworkPicker()
{
    // The flag is set before the interactive check, so a window that shows no dialogs still
    // records that the picker was asked for.
    m_isShowingFrameworkPicker = true;
    if (!m_interactive)
        return;
    // A new sheet for every presentation, so each opens in its initial state, but with the
    // brief typed last time: writing it is the slow part.
    CarouselFrameworkPickerView sheet(
        [this](const CarouselFramework& framework, const CarouselFrameworkBrief& brief) {
            appendSlides(framework, brief);
        },
        this);
    sheet.setBrief(m_frameworkBrief);
    sheet.exec();
    // The result of exec() is not looked at, so the brief is carried over whether the sheet was
    // accepted or cancelled.
    m_frameworkBrief = sheet.state().brief;
    m_isShowingFrameworkPicker = false;
}

// Returns the ids of the added slides and selects the first of them. The list is filled by
// reference inside perform() and stays empty when the edit adds nothing, in which case the
// selection is left alone.
QList<QString> NativeWorkspaceView::appendSlides(const CarouselFramework& framework,
                                                 const CarouselFrameworkBrief& brief)
{
    QList<QString> ids;
    perform([&](WorkspaceCommandContext& context) {
        ids = context.editor.appendSlidesFromFramework(
            framework, context.state.resolvedSelectedSlideId(), brief);
    });
    // After the edit's change handlers, which keep the destination the window had.
    if (!ids.isEmpty())
        selectSlide(ids.first());
    return ids;
}

void NativeWorkspaceView::selectSlide(const QString& slideId)
{
    editState()->selectSlide(slideId);
}

void NativeWorkspaceView::showGiphyPicker()
{
    // The id is fixed when the sheet opens, so the overlay is later selected on that slide even if
    // the window has moved to another one.
    const std::optional<QString> slideId = m_state.resolvedSelectedSlideId();
    if (!slideId || m_isShowingGiphyPicker)
        return;
    m_isShowingGiphyPicker = true;
    if (!m_interactive)
        return;
    // The sheet's callback may come after the window is gone; the QPointer then reads null and the
    // selection is skipped.
    QPointer<NativeWorkspaceView> window(this);
    GiphyMediaPickerView* sheet = GiphyMediaPickerView::present(
        this, GiphyMediaPickerRequest{
                  m_document->envelope().state.project, *slideId, [this] { return editor(); },
                  [window, slideId = *slideId](const QString& overlayId) {
                      // The new overlay comes up selected.
                      if (window)
                          window->editState()->setPrimaryCanvasSelection(CanvasSelection::object(
                              CanvasObjectReferenceKind::mediaOverlay, slideId, overlayId));
                  }});
    // QDialog emits finished for accept and reject alike, so either way the picker can be opened
    // again.
    connect(sheet, &QDialog::finished, this, [this] { m_isShowingGiphyPicker = false; });
}

// A presenter set on the window wins even when the window is interactive. confirmClose() relies on
// the same order: it asks nothing only when there is neither interaction nor a set presenter.
WorkspaceAlertPresenter NativeWorkspaceView::alertPresenter()
{
    if (m_alertPresenter)
        return *m_alertPresenter;
    return m_interactive ? WorkspaceAlertDialogs::presenter(this) : WorkspaceAlertPresenter();
}

void NativeWorkspaceView::beginRenameSelectedSlide()
{
    const WorkspaceAlertPresenter presenter = alertPresenter();
    // The title is compared before and after the edit, so confirming the prompt with an unchanged
    // title counts as no rename and does not move the keyboard.
    const QString before = m_state.selectedSlide() ? m_state.selectedSlide()->title : QString();
    perform(
        [this, &presenter](WorkspaceCommandContext& context) { m_rename.run(context, presenter); });
    // Once renamed, the keyboard is on the slide's row; a cancelled prompt leaves it alone.
    if (m_state.selectedSlide() && m_state.selectedSlide()->title != before)
        WorkspaceFocus::focusSelectedSlideRow(*this);
}

void NativeWorkspaceView::requestDeleteSelectedObject()
{
    const WorkspaceAlertPresenter presenter = alertPresenter();
    perform([this, &presenter](WorkspaceCommandContext& context) {
        m_deletion.run(context, presenter);
    });
}

// Does nothing unless a slide is selected with at least one geometry object on it, so the command
// cannot start a deletion on an empty selection.
void NativeWorkspaceView::performDeleteCommand()
{
    if (m_state.selectedSlide() && m_state.selectedGeometryObjectCount() > 0)
        requestDeleteSelectedObject();
}

void NativeWorkspaceView::handleEscape()
{
    if (m_state.canEditSelectedObject())
        editState()->clearCanvasSelection();
}

// Joins slide, primary selection, selection set and object count, one per line, so a change in any
// of them gives a different string. Placeholders keep the four lines in place: with nothing
// selected the result is "no-slide", "no-primary-selection", "no-selection-set" and "0".
QString NativeWorkspaceView::deleteKeyBridgeIdentity() const
{
    const CanvasSelection primary = m_state.canvasSelection();
    const CanvasObjectSelectionSet stored = m_state.storedObjectSelectionSet();
    return QStringList{
        m_state.resolvedSelectedSlideId().value_or(QStringLiteral("no-slide")),
        primary.storageValue().value_or(QStringLiteral("no-primary-selection")),
        stored.storageValue().value_or(QStringLiteral("no-selection-set")),
        QString::number(m_state.selectedGeometryObjectCount()),
    }
        .join(QLatin1Char('\n'));
}

// Changes a copy of the envelope and sets it straight on the document instead of using perform(),
// hence the explicit noteStateChanged(). The picker is opened from the event loop, because its
// exec() would otherwise block the caller until the sheet closes.
void NativeWorkspaceView::applyStartAssistantChoice(ProjectPreset preset, bool openFrameworkPicker)
{
    // Part of making the document, so it is no undo step.
    ProjectEnvelope envelope = m_document->envelope();
    ProjectMutations::setProjectPreset(preset, envelope);
    m_document->setEnvelope(std::move(envelope));
    noteStateChanged();
    if (openFrameworkPicker)
        QTimer::singleShot(0, this, [this] { showFrameworkPicker(); });
}

// Commands served outside the window

void NativeWorkspaceView::runService(const std::function<void(NativeWorkspaceView&)>& service)
{
    // A service that was not supplied turns its command into a no-op; calling an empty
    // std::function would throw.
    if (service)
        service(*this);
}

// Needs a selected slide, as does exportSelectedPNG(); the other import and export commands run
// without one.
void NativeWorkspaceView::importImage()
{
    if (m_state.resolvedSelectedSlideId())
        runService(services().importImage);
}

void NativeWorkspaceView::importComponents()
{
    runService(services().importComponents);
}

void NativeWorkspaceView::exportCarouselImages()
{
    runService(services().exportCarouselImages);
}

void NativeWorkspaceView::exportSelectedPNG()
{
    if (m_state.resolvedSelectedSlideId())
        runService(services().exportSelectedPNG);
}

void NativeWorkspaceView::exportMP4()
{
    runService(services().exportMP4);
}

void NativeWorkspaceView::exportProjectComponents()
{
    runService(services().exportProjectComponents);
}
