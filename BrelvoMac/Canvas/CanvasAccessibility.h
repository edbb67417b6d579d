#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class InteractiveSlideCanvas;
struct CanvasAccessibleObject;

// The slide canvas for screen readers: one child per object of the shown slide (shapes, text
// blocks, media overlays, rich-text blocks and icons) at its live rectangle, with its label,
// "Selected" or "Not selected", and its hint; then one per resize handle of the selection.
class InteractiveSlideCanvasAccessible : public QAccessibleWidget
{
public:
    explicit InteractiveSlideCanvasAccessible(InteractiveSlideCanvas* canvas);
    ~InteractiveSlideCanvasAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The selected object while the canvas has the keyboard, so a reader follows Tab and the
    // arrow keys from object to object.
    QAccessibleInterface* focusChild() const override;
    // The child of the primary selected object (no handle); none without one.
    QAccessibleInterface* selectedChild() const;
    // Sends the name, description and state changes of each object a reader was given whose
    // texts or selected and locked states are no longer the ones it last heard, or, once the
    // slide shown changed, the name and description of each of them on the slide.
    void announceChanges(const QList<CanvasAccessibleObject>& objects, bool slideChanged);

    // Installs the factory that gives every canvas this interface; once per process.
    static void installFactory();

private:
    InteractiveSlideCanvas* canvas() const;

    mutable QHash<QString, QAccessible::Id> m_children;
};
