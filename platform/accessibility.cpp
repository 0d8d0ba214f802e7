// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "controls.h"
#include "gauge.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr char pictureOnly[] = "storyquizPictureOnly";
constexpr char alertWindow[] = "storyquizAlert";
constexpr char announcerName[] = "storyquizAnnouncer";

// Decided when asked, as the interface may be made before the window is marked.
class AccessibleWindow : public QAccessibleWidget
{
public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return widget()->property(alertWindow).toBool() ? QAccessible::AlertMessage : QAccessible::Window;
    }
};

// A control of no size that a screen reader hears as a notification each time it shows; it is shown and
// hidden again at once, so it is never drawn, never in the way of the mouse and never read twice.
class Announcer : public QWidget
{
public:
    explicit Announcer(QWidget* window) : QWidget(window)
    {
        setObjectName(QLatin1StringView(announcerName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
        hide(); // made before its window shows, it would show with it
        window->installEventFilter(this);
        settle.setSingleShot(true);
        settle.setInterval(500);
        connect(&settle, &QTimer::timeout, this, [this] { sayPendingIfActive(); });
    }

    static Announcer* of(QWidget* window)
    {
        // Without a meta-object of its own it is found by name, which nothing else has.
        auto* found =
            window->findChild<QWidget*>(QLatin1StringView(announcerName), Qt::FindDirectChildrenOnly);
        return found ? static_cast<Announcer*>(found) : new Announcer(window); // owned by the window
    }

    void say(const QString& text)
    {
        setAccessibleName(text);
        show();
        hide();
    }

    void sayWhenActive(const QString& text)
    {
        pending = pending.isEmpty() ? text : pending + u' ' + text;
        if (parentWidget()->isActiveWindow() && !settle.isActive())
            sayPendingSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate)
            settle.start(); // again: the window system may take the activation back and give it again
        return QWidget::eventFilter(watched, event);
    }

private:
    // On the next turn of the event loop, after what the caller goes on to change, which the screen
    // reader tells first (a gauge that moves): what it says last is not cut short.
    void sayPendingSoon()
    {
        if (scheduled)
            return;
        scheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                scheduled = false;
                sayPendingIfActive();
            },
            Qt::QueuedConnection);
    }

    void sayPendingIfActive()
    {
        if (!pending.isEmpty() && parentWidget()->isActiveWindow())
            say(std::exchange(pending, QString()));
    }

    QString pending;
    bool scheduled = false;
    // A window that comes to the front is activated more than once (the program asks, the window manager
    // gives it, Qt and the window manager trade it back and forth), and the screen reader tells the window
    // and its focus each time, cutting short whatever it said before. Half a second after the last
    // change the text is said after all of that.
    QTimer settle;
};

// Qt tells a screen reader that a control now shows, but never that it is visible again; the reader
// keeps the states it read while the window was hidden (most of ours are looked at then, when their texts
// are set), and so takes the control for invisible and skips it in flat review. A control that shows
// therefore gets a new accessible object, which the reader asks afresh.
class RenewOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && QAccessible::isActive() &&
            watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow()) {
            if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(watched))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        }
        return false;
    }
};

class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleGauge(TGauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The percentage the gauge shows, so that what is read is what is seen.
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return QString::number(gauge()->percent()) + u'%';
        return QAccessibleWidget::text(type);
    }
    QVariant currentValue() const override { return gauge()->percent(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    TGauge* gauge() const { return static_cast<TGauge*>(widget()); }
};

// A group box named by its title, whose title is also text on screen: flat review reads it as a line of
// its own at the top of the frame (it reads no name of a panel that holds controls).
class AccessibleGroupBox : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleGroupBox(QGroupBox* box) : QAccessibleWidget(box, QAccessible::Grouping) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return title();
        return QAccessibleWidget::text(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return title().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(title().size()); }

    QRect characterRect(int offset) const override
    {
        const QString shown = title();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect label = titleRect();
        const QRect glyph(label.x() + metrics.horizontalAdvance(shown.left(offset)), label.y(),
                          metrics.horizontalAdvance(shown.at(offset)), label.height());
        return {box()->mapToGlobal(glyph.topLeft()), glyph.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }

    // Read-only and never selected: there is no caret and no selection to tell.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
    QString title() const { return box()->title(); }

    // Where the style draws the title, as QGroupBox lays it out for painting.
    QRect titleRect() const
    {
        QStyleOptionGroupBox option;
        option.initFrom(box());
        option.text = title();
        option.lineWidth = 1;
        option.textAlignment = box()->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box()->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        return box()->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box());
    }
};

// Decided on every question rather than once, as the interface may be made before the picture is
// marked.
class AccessibleImage : public QAccessibleWidget
{
public:
    explicit AccessibleImage(TImage* image) : QAccessibleWidget(image, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        return isPicture() ? QAccessible::Graphic : QAccessible::Button;
    }
    QString text(QAccessible::Text type) const override
    {
        QString text = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            text = widget()->toolTip(); // not the caption of the group around it
        return text;
    }
    QStringList actionNames() const override
    {
        if (isPicture())
            return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (isPicture())
            return;
        // Clicked later from the event loop, as Qt's buttons are: the click may open a box with an
        // event loop of its own, and the bus waits for this call to return.
        if (action == pressAction())
            static_cast<TImage*>(widget())->animateClick();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList{} : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    bool isPicture() const { return widget()->property(pictureOnly).toBool(); }
};

// Qt asks with each class name from the object's own up to QObject; the first interface returned wins.
// The interfaces are owned by Qt's accessibility cache.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // A bare QWidget is a "filler" to a screen reader, not a window it can name.
    if (className == u"TForm"_s)
        return new AccessibleWindow(widget);
    if (className == u"TGauge"_s)
        return new AccessibleGauge(static_cast<TGauge*>(widget));
    if (className == u"TImage"_s)
        return new AccessibleImage(static_cast<TImage*>(widget));
    if (className == u"QGroupBox"_s)
        return new AccessibleGroupBox(static_cast<QGroupBox*>(widget));
    if (className == u"TStatusBar"_s)
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == u"QWidget"_s && widget->objectName() == QLatin1StringView(announcerName))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(interfaceFor);
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new RenewOnShow(app)); // owned by the application
}

void showAsPicture(QWidget* image)
{
    image->setProperty(pictureOnly, true);
}

void showAsAlert(QWidget* window)
{
    window->setProperty(alertWindow, true);
}

void announce(QWidget* window, const QString& text)
{
    Announcer::of(window)->say(text);
}

void announceWhenActive(QWidget* window, const QString& text)
{
    Announcer::of(window)->sayWhenActive(text);
}

} // namespace Accessibility
