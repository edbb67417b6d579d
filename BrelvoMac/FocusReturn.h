#pragma once

#include <QPointer>
#include <QWidget>

// Gives the keyboard back, once a dialog, an alert or a window opened from a control is done
// with it, to the control that had it, visibly: its window is activated again and the control
// focused, so its focus ring shows and a screen reader hears it. A control that went away or
// is hidden meanwhile (the dialog changed the slide) gives way to the fallback.
class FocusReturn
{
public:
    // The control focused now.
    FocusReturn();
    explicit FocusReturn(QWidget* control);

    QWidget* control() const { return m_control.data(); }
    void restore(QWidget* fallback = nullptr) const;
    // Runs `ask` (an alert, a prompt, a dialog), then restores the focus it found.
    template <class Ask> static auto around(Ask&& ask)
    {
        const FocusReturn back;
        auto answer = ask();
        back.restore();
        return answer;
    }
    // Restores the focus of now once `window` hides, as a window of its own (Settings, Help)
    // gives no answer to wait for.
    static void whenHidden(QWidget* window);

private:
    QPointer<QWidget> m_control;
};
