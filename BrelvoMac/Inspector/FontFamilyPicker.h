#pragma once

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

// Chooses an optional font family: "System" (nothing stored) or an installed family from the
// one shared list.
class FontFamilyPicker : public QWidget
{
    Q_OBJECT

public:
    explicit FontFamilyPicker(const QString& title, QWidget* parent = nullptr);

    // Refresh; a stored name the list lacks selects no entry and stays stored.
    void setFontName(const std::optional<QString>& fontName);
    QComboBox* comboBox() const { return m_combo; }
    // Hidden where a caption above already names the picker.
    void setTitleVisible(bool visible);

signals:
    void fontNameEdited(const std::optional<QString>& fontName);

private:
    QLabel* m_title = nullptr;
    QComboBox* m_combo = nullptr;
};
