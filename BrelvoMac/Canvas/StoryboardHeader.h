#pragma once

#include <QWidget>

#include <optional>

#include "canvas/PreviewProjectContext.h"
#include "canvas/StoryboardPreview.h"

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class PreviewZoomSlider;

// The strip above the slide canvas: "Storyboard" with the format, export size and the slide's
// panel position, and the preview mode and zoom controls. Narrow widths use the compact layout.
// It shows what it is given and reports the user's choices; the storyboard owns the state.
class StoryboardHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 58;

    explicit StoryboardHeader(QWidget* parent = nullptr);

    void refresh(const PreviewProjectContext& context,
                 const std::optional<CarouselPanelPosition>& position, StoryboardPreviewMode mode,
                 double zoom);

    bool isCompact() const { return m_isCompact; }
    // Whether the controls sit on a row of their own below the title.
    bool isStacked() const { return m_isStacked; }
    QString metadataText() const;
    // How far the title is shrunk to fit (1 when it fits).
    double titleScale() const;
    QString badgeText() const;
    QString zoomText() const;
    QAbstractButton* editButton() const;
    QAbstractButton* finalButton() const;
    QToolButton* resetButton() const { return m_reset; }
    PreviewZoomSlider* slider() const { return m_slider; }

signals:
    void previewModeChosen(StoryboardPreviewMode mode);
    void zoomChosen(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLayout();
    bool shouldStack(int width) const;
    void updateStacking();
    void styleBadge();
    void updateTexts();

    QLabel* m_title = nullptr;
    QLabel* m_metadata = nullptr;
    QLabel* m_badge = nullptr;
    QButtonGroup* m_modes = nullptr;
    QWidget* m_modePicker = nullptr;
    QFrame* m_divider = nullptr;
    PreviewZoomSlider* m_slider = nullptr;
    QLabel* m_percent = nullptr;
    QToolButton* m_reset = nullptr;
    QHBoxLayout* m_row = nullptr;
    QHBoxLayout* m_controls = nullptr;
    QWidget* m_titleBlock = nullptr;

    PreviewProjectContext m_context;
    std::optional<CarouselPanelPosition> m_position;
    double m_zoom = 1;
    bool m_isCompact = false;
    bool m_isStacked = false;
};
