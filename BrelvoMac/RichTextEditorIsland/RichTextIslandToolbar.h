#pragma once

#include <QColor>
#include <QFrame>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/RichTextInlineStyleEngine.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The floating formatting bar of the in-place rich-text editor: family, size, weight, bold,
// italic, underline, colour and tracking of the selected text.
class RichTextIslandToolbar : public QFrame
{
    Q_OBJECT

public:
    static constexpr double kMinimumFontSize = 8;
    static constexpr double kMaximumFontSize = 320;
    static constexpr double kMinimumTracking = -20;
    static constexpr double kMaximumTracking = 80;

    // The regular bar is 586 wide with its controls in a row of 569. A narrower bar first
    // narrows the font pop-up and the colour button, then wraps onto a second row.
    static constexpr double kRegularWidth = 586;
    static constexpr int kInset = 8;
    static constexpr int kRowHeight = 24;
    static constexpr int kRowGap = 8;
    static constexpr int kRowWidth = 569;
    static constexpr int kFontWidth = 174;
    static constexpr int kMinimumFontWidth = 90;
    static constexpr int kColorWidth = 92;
    static constexpr int kMinimumColorWidth = 34;
    static constexpr int kColorTitledWidth = 76;
    static constexpr int kOneRowMinimumWidth =
        kRowWidth - kFontWidth - kColorWidth + kMinimumFontWidth + kMinimumColorWidth + 2 * kInset;
    static constexpr int kTwoRowMinimumWidth = kMinimumFontWidth + 144 + 2 * kInset;

    explicit RichTextIslandToolbar(QWidget* parent = nullptr);

    // 40 points high on one row, 72 once it wraps.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // "System" first and once, then the given families without "[foundry]" suffixes, each
    // once, sorted without case, blanks dropped.
    static QStringList fontFamilies(const QStringList& installed);
    // The weight pop-up's item for a weight: the nearest hundred within 100...900.
    static int shownWeight(double weight);
    // A number typed into a field: finite only ("nan", "inf" and words refused).
    static std::optional<double> parsedNumber(const QString& text);
    static double clampedFontSize(double value);
    static double clampedTracking(double value);

    // Shows the style at the selection without sending any command back.
    void showStyle(const RichTextResolvedStyle& style);
    // The bold, italic and underline toggles as the whole selection carries them; a toggle then
    // turns its style on over all of a partly styled selection.
    void showToggles(bool bold, bool italic, bool underlined);

    enum class StyleToggle { bold, italic, underline };
    // As a click on the B, I or U segment: the opposite of what the selection shows.
    void toggle(StyleToggle which);

    // The controls that take focus, left to right; Tab and Shift+Tab go round them.
    QList<QWidget*> focusableControls() const;

    // Each user action becomes one command; the colour button asks for the colour dialog.
    std::function<void(const RichTextInlineStyleCommand&)> onCommand;
    std::function<void()> onChooseColor;

    QString selectedFontTitle() const { return m_selectedFontTitle; }
    QComboBox* fontPopup() const { return m_fontPopup; }
    QLineEdit* sizeField() const { return m_sizeField; }
    QComboBox* weightPopup() const { return m_weightPopup; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* underlineButton() const { return m_underline; }
    QPushButton* colorButton() const { return m_colorButton; }
    QLineEdit* trackingField() const { return m_trackingField; }

protected:
    // Clicks between the controls stay on the bar instead of ending the edit.
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls();
    void send(const RichTextInlineStyleCommand& command);
    void selectFont(const std::optional<QString>& name);
    void commitSize(double value);
    void commitTracking(double value);
    static void showFieldText(QLineEdit* field, const QString& text);

    QComboBox* m_fontPopup = nullptr;
    QLineEdit* m_sizeField = nullptr;
    QComboBox* m_weightPopup = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLineEdit* m_trackingField = nullptr;
    QWidget* m_sizeStepper = nullptr;
    QWidget* m_trackingStepper = nullptr;
    QStringList m_families;
    QString m_selectedFontTitle = QStringLiteral("System");
    double m_size = 48;
    double m_tracking = 0;
    bool m_isUpdatingControls = false;
    std::optional<QColor> m_swatchColor; // what the colour button's icon shows
};
