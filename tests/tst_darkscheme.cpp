// SPDX-License-Identifier: GPL-3.0-or-later
// The four windows on a desktop with a dark colour scheme: they keep their designed colours, so every
// text stays on the background it was designed on, whether the scheme was dark from the start or the
// desktop switched to it while the windows were open.

#include "windowsupport.h"

#include "palette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A dark scheme as desktops have it (KDE's Breeze Dark): light texts on dark backgrounds.
QPalette darkScheme()
{
    QPalette dark;
    const QColor window(0x2a, 0x2e, 0x32), text(0xfc, 0xfc, 0xfc), base(0x1b, 0x1e, 0x20),
        button(0x31, 0x36, 0x3b);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, button);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor(0x40, 0x46, 0x4c));
        dark.setColor(group, QPalette::Midlight, QColor(0x3a, 0x40, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x25, 0x29, 0x2c));
        dark.setColor(group, QPalette::Dark, QColor(0x1a, 0x1d, 0x1f));
        dark.setColor(group, QPalette::Shadow, QColor(0x12, 0x14, 0x15));
        dark.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        dark.setColor(group, QPalette::HighlightedText, text);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x6e, 0x71, 0x73));
    return dark;
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a widget's text is drawn on: its own field's, or the nearest background filled beneath it.
QColor backgroundOf(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return widget->palette().color(QPalette::Base);
    if (qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const TImage*>(widget))
        return widget->palette().color(QPalette::Button);
    const QWidget* filled = widget;
    if (qobject_cast<const QGroupBox*>(widget)) // the caption sits on the frame, outside the box's inside
        filled = widget->parentWidget();
    while (!filled->autoFillBackground() && !filled->isWindow())
        filled = filled->parentWidget();
    return filled->palette().color(filled->backgroundRole());
}

struct ShownText {
    QString control;
    QColor text;
    QColor background;
};

// Every text a window shows, with the colours it is drawn in.
QList<ShownText> textsOf(QWidget* window)
{
    QList<ShownText> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isHidden())
            continue;
        QString shown;
        QPalette::ColorRole role = w->foregroundRole();
        if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text().trimmed();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            shown = group->title().trimmed(), role = QPalette::WindowText;
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text(), role = QPalette::ButtonText;
        else if (qobject_cast<QLineEdit*>(w))
            shown = u"field"_s, role = QPalette::Text;
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            shown = memo->toPlainText().left(20), role = QPalette::Text;
        if (shown.isEmpty())
            continue;
        const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        texts << ShownText{window->objectName() + u'.' + w->objectName() + u" \""_s + shown.left(20) + u'"',
                           w->palette().color(group, role), backgroundOf(w)};
    }
    return texts;
}

// The windows as they are shown to a pupil, with nothing that changes by itself: the clock and the
// blinking stopped, the answers folded out.
QList<TForm*> stillWindows()
{
    test->Timer2->stop();
    error_v->Timer1->stop();
    error_v->Timer2->stop();
    succ->showResult(7);
    succ->BitBtn2Click();
    logi->setObjectName(u"logi"_s);
    test->setObjectName(u"test"_s);
    succ->setObjectName(u"succ"_s);
    error_v->setObjectName(u"error_v"_s);
    return {logi, test, succ, error_v};
}

QList<QImage> pictures(const QList<TForm*>& windows)
{
    QList<QImage> images;
    for (TForm* window : windows)
        images << window->grab().toImage();
    return images;
}

} // namespace

class TestDarkScheme : public QObject
{
    Q_OBJECT

    QPalette desktopScheme;

private slots:
    void initTestCase() { desktopScheme = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(desktopScheme); }

    // Pixel for pixel as under the light scheme they were designed on.
    void looksAsDesigned_data()
    {
        QTest::addColumn<bool>("darkFromTheStart");
        QTest::newRow("dark from the start") << true;
        QTest::newRow("switched to dark while open") << false;
    }
    void looksAsDesigned()
    {
        QFETCH(bool, darkFromTheStart);
        QList<QImage> designed;
        {
            Windows windows;
            designed = pictures(stillWindows());
        }
        if (darkFromTheStart)
            QApplication::setPalette(darkScheme());
        Windows windows;
        const QList<TForm*> forms = stillWindows();
        if (!darkFromTheStart)
            QApplication::setPalette(darkScheme());
        const QList<QImage> underDark = pictures(forms);
        for (qsizetype i = 0; i < forms.size(); ++i)
            QVERIFY2(underDark[i] == designed[i], qPrintable(forms[i]->objectName()));
    }

    // Under a dark scheme every text is on its designed background: readable (a contrast of 4.5 or more)
    // or one of the designed pairs, red on white, cream or the button face.
    void everyTextOnItsBackground()
    {
        QApplication::setPalette(darkScheme());
        Windows windows;
        const QList<std::pair<QColor, QColor>> designedPairs{
            {Palette::red, Palette::white}, {Palette::red, Palette::cream}, {Palette::red, Palette::btnFace}};
        int checked = 0;
        for (TForm* window : stillWindows()) {
            for (const ShownText& shown : textsOf(window)) {
                ++checked;
                const double ratio = contrast(shown.text, shown.background);
                QVERIFY2(ratio >= 4.5 || designedPairs.contains({shown.text, shown.background}),
                         qPrintable(u"%1: %2 on %3, contrast %4"_s.arg(shown.control, shown.text.name(),
                                                                        shown.background.name())
                                        .arg(ratio, 0, 'f', 2)));
            }
        }
        QVERIFY2(checked > 30, qPrintable(QString::number(checked)));
    }
};

WINDOW_TEST_MAIN(TestDarkScheme)
#include "tst_darkscheme.moc"
