#pragma once

#include <QTextLayout>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BrelvoMac/Help/HelpTopic.h"

class QListWidget;

class QScrollArea;
class QStackedWidget;

// The help window: the topics in a sidebar beside the page of the selected one.
class BrelvoHelpView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 980;
    static constexpr int kDefaultHeight = 700;

    explicit BrelvoHelpView(QWidget* parent = nullptr);

    std::optional<HelpTopic> selectedTopic() const { return m_selectedTopic; }
    void selectTopic(std::optional<HelpTopic> topic);
    // The page on show, or none with the placeholder.
    QWidget* topicPage() const { return m_page; }
    QListWidget* sidebar() const { return m_sidebar; }

    // Hands an address to the browser; only the help's own https addresses get that far. Tests
    // replace the browser.
    using LinkOpener = std::function<void(const QUrl&)>;
    static void setLinkOpener(LinkOpener opener);
    static void openLink(const QUrl& url);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSelectedTopic();

    std::optional<HelpTopic> m_selectedTopic = HelpTopic::quickStart;
    QListWidget* m_sidebar = nullptr;
    QStackedWidget* m_detail = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
};

// The page of one topic: its header, a card per section, and the links cards of Support and
// API Keys.
class HelpTopicDetailView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaximumColumnWidth = 780;

    explicit HelpTopicDetailView(HelpTopic topic, QWidget* parent = nullptr);
    HelpTopic topic() const { return m_topic; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HelpTopic m_topic;
};

// The rounded card behind a section and the links cards.
class HelpCardFrame : public QWidget
{
    Q_OBJECT

public:
    explicit HelpCardFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HelpSectionView : public HelpCardFrame
{
    Q_OBJECT

public:
    explicit HelpSectionView(const HelpSection& section, QWidget* parent = nullptr);
};

// A section's bulleted points: each a check symbol beside its text, wrapped to the width. One
// widget draws them all, as plain text, so a long page stays quick to build.
class HelpItemList : public QWidget
{
    Q_OBJECT

public:
    explicit HelpItemList(QStringList items, QWidget* parent = nullptr);
    QStringList items() const { return m_items; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        double top = 0;
        double height = 0;
        double firstLineHeight = 0;
    };
    // Lays the items out at the width; remembers the last width asked for.
    const QList<Row>& rowsFor(int width) const;

    QStringList m_items;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    mutable int m_laidOutWidth = -1;
    mutable QList<Row> m_rows;
    mutable int m_height = 0;
};

// A screenshot fitted to the width, with its caption; empty without a picture.
class HelpScreenshotView : public QWidget
{
    Q_OBJECT

public:
    explicit HelpScreenshotView(const HelpScreenshot& screenshot, QWidget* parent = nullptr);
    bool hasPicture() const { return !m_image.isNull(); }

private:
    QImage m_image;
};

class SupportLinksView : public HelpCardFrame
{
    Q_OBJECT

public:
    explicit SupportLinksView(QWidget* parent = nullptr);
};

class APIKeyProviderLinksView : public HelpCardFrame
{
    Q_OBJECT

public:
    explicit APIKeyProviderLinksView(QWidget* parent = nullptr);
};

// A whole-row link: a click, Return or Space opens its address.
class HelpLinkRow : public QWidget
{
    Q_OBJECT

public:
    HelpLinkRow(const QUrl& url, const QString& accessibleName, QWidget* parent = nullptr);
    QUrl url() const { return m_url; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl m_url;
};
