#pragma once

#include <QWidget>

// The About window's content: icon, name, version line, credit line with two links and the
// one-line description, in a column 460 points wide.
class AboutBrelvoView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 460;
    static constexpr int kMargin = 32;
    static constexpr int kDescriptionWidth = 360;

    explicit AboutBrelvoView(QWidget* parent = nullptr);

    // "Version <version> (<revision>)".
    static QString versionLine();
};
