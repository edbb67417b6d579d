#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

#include "model/ProjectPreset.h"

// Which drawing an action row of the start assistant shows.
enum class StartAssistantVisualKind { blank, framework, ovanti };

// The application's mark in the assistant's brand column: the icon, else a mark drawn from
// shapes.
class StartAssistantAppMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 108;

    explicit StartAssistantAppMark(QWidget* parent = nullptr);
    // Looked up on every paint, never cached.
    static std::optional<QImage> appIcon(int side);
    // The shape mark drawn where no icon is found.
    static void paintFallbackMark(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The square drawing at the head of an action row.
class StartAssistantActionGlyph : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 54;

    StartAssistantActionGlyph(StartAssistantVisualKind kind, QColor accent, bool isMuted,
                              QWidget* parent = nullptr);
    StartAssistantVisualKind kind() const { return m_kind; }
    bool isMuted() const { return m_isMuted; }
    // The glyph as it paints, for a given plate colour behind the plus badge.
    static void paint(QPainter& painter, StartAssistantVisualKind kind, const QColor& accent,
                      bool isMuted, const QColor& controlBackground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StartAssistantVisualKind m_kind;
    QColor m_accent;
    bool m_isMuted;
};

// A preset's aspect ratio as a framed card over a tinted plate, with crossing guides.
class StartAssistantPresetRatioGlyph : public QWidget
{
    Q_OBJECT

public:
    StartAssistantPresetRatioGlyph(ProjectPreset preset, QColor accent, double strokeWidth,
                                   QSize size, QWidget* parent = nullptr);
    void setPreset(ProjectPreset preset);
    void setAccent(QColor accent, double strokeWidth);
    ProjectPreset preset() const { return m_preset; }

    static void paint(QPainter& painter, QSizeF size, ProjectPreset preset, const QColor& accent,
                      double strokeWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProjectPreset m_preset;
    QColor m_accent;
    double m_strokeWidth;
};
