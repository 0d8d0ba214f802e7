// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "controls.h"
#include "gauge.h"

#include <QAccessibleWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr char pictureOnly[] = "storyquizPictureOnly";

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
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"TGauge"_s)
        return new AccessibleGauge(static_cast<TGauge*>(widget));
    if (className == u"TImage"_s)
        return new AccessibleImage(static_cast<TImage*>(widget));
    if (className == u"TStatusBar"_s)
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(interfaceFor);
}

void showAsPicture(QWidget* image)
{
    image->setProperty(pictureOnly, true);
}

} // namespace Accessibility
