// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "statusbar.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

using namespace Qt::StringLiterals;

namespace {

// Finds the control once the windows exist, after putting on screen whatever it is to show.
using Control = std::function<QWidget*()>;

// The box a control paints its text in and the room it has for it, in the control's coordinates.
struct Fit {
    // Floating point, so that a caption measured in fractions of a pixel is not rounded into
    // fitting. The box is never clipped to the room; a text that is too large has to show as
    // sticking out.
    QRectF text;
    QRectF room;
};

// Inside the frame line, as the style draws it.
int frameWidth(const QWidget* w)
{
    return w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
}

Fit fitOf(const QLabel* label)
{
    // QLabel paints plain unwrapped text through the style, inside its contents less indent.
    QRect inner = label->contentsRect();
    // A label's indent defaults to -1, which must not shift the box, so only a positive one
    // counts, and only on the left edge that left-aligned text starts from.
    if (label->indent() > 0 && label->alignment() & Qt::AlignLeft)
        inner.setLeft(inner.left() + label->indent());
    // The style aligns the text in the inner rectangle but does not cut it down to that rectangle,
    // so a caption that is too wide comes back wider than its label.
    const QRect text = label->style()->itemTextRect(label->fontMetrics(), inner, label->alignment(),
                                                    label->isEnabled(), label->text());
    QRectF room = label->contentsRect();
    // A label that sizes itself to its text must also keep inside its group's frame.
    if (const auto* parent = qobject_cast<const QGroupBox*>(label->parentWidget())) {
        const int f = frameWidth(parent);
        // The label's position is given in its parent's coordinates, so moving the parent's
        // rectangle back by it gives label coordinates. With a 100 by 50 group, a frame of 1 and a
        // label at (10, 20), the inside (1, 1)–(99, 49) becomes (-9, -19)–(89, 29).
        const QRectF parentRoom = QRectF(parent->rect().adjusted(f, f, -f, -f)).translated(-label->pos());
        room &= parentRoom;
    }
    return {text, room};
}

Fit fitOf(const QGroupBox* box)
{
    // QGroupBox keeps its own initStyleOption protected, so the option is filled in by hand. The
    // style works out the title's place from the text, alignment and subcontrols set here.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int f = frameWidth(box);
    // Only the sides are inset: the title sits at the top edge, level with the frame line, so
    // insetting the top would reject a correctly placed title.
    return {title, box->rect().adjusted(f, 0, -f, 0)};
}

Fit fitOf(const TBitBtn* button)
{
    const TBitBtn::Content content = button->content();
    // Glyph and caption are measured as one box, so either of them sticking out fails the button.
    // The room is one pixel inside the focus frame, which keeps the text off the line itself.
    return {QRectF(content.glyph | content.caption), button->focusFrame().adjusted(1, 1, -1, -1)};
}

Fit fitOf(QWidget* control)
{
    if (auto* text = qobject_cast<TStaticText*>(control))
        return {text->textRect(), text->contentsRect()};
    // The cast pointer picks the overload for its own type, as adding const is a better match than
    // converting to QWidget*. Without that overload the call would come back here and recurse
    // without end.
    if (auto* button = qobject_cast<TBitBtn*>(control))
        return fitOf(button);
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return fitOf(box);
    if (auto* label = qobject_cast<QLabel*>(control))
        return fitOf(label);
    // A control of any other kind gets two null rectangles, which textFitsItsControl rejects as an
    // empty text instead of passing it unmeasured.
    return {};
}

QString describe(const QRectF& r)
{
    // QRectF's right and bottom are the true edges, left plus width and top plus height, where
    // QRect's would be one less.
    return u"(%1, %2)–(%3, %4)"_s.arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

} // namespace

// Lets a test data column hold a Control and QFETCH read it back. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Control)

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    // Every fixed caption, and every question and option text, lies inside its control: inside the
    // border of a static text, the focus frame of a button, the frame of a group box.
    void textFitsItsControl_data()
    {
        QTest::addColumn<Control>("control");
        // No window exists while the rows are built, so each row stores a function that reads the
        // window pointers later, when the row runs.
        const auto row = [](const char* name, Control control) { QTest::newRow(name) << control; };

        row("login: group box title", [] { return logi->GroupBox1; });
        row("login: Прізвище", [] { return logi->Label1; });
        row("login: Ім’я", [] { return logi->Label2; });
        row("login: Ввести ще раз button", [] { return logi->BitBtn1; });
        row("login: Почати тест button", [] { return logi->BitBtn2; });

        row("test: question group title", [] { return test->GroupBox1; });
        row("test: countdown group title", [] { return test->GroupBox2; });
        row("test: navigation group title", [] { return test->GroupBox3; });
        row("test: letter A", [] { return test->Label3; });
        row("test: letter Б", [] { return test->Label4; });
        row("test: letter В", [] { return test->Label5; });
        row("test: rule line", [] { return test->Label2; });
        row("test: countdown", [] { return test->Label1; });
        row("test: status Текст", [] { return test->StatusBar1->findChild<QLabel*>(u"panel0"_s); });
        row("test: status Зараз", [] { return test->StatusBar1->findChild<QLabel*>(u"panel1"_s); });
        // Pointers to members, because every row gets a new test window and an address taken now
        // would be of no use.
        const QList<TStaticText * Ttest::*> options{&Ttest::RadioButton1, &Ttest::RadioButton2,
                                                    &Ttest::RadioButton3};
        for (int n = 1; n <= 12; ++n) {
            // The number is captured by value, since the loop is long over when the row runs.
            const auto show = [n] {
                TQuestionBank bank;
                bank.fill();
                test->showQuestion(bank.question(n));
            };
            // The explicit Control is needed: the stream operator is a template and would
            // otherwise store the lambda's own type, which does not match the column.
            QTest::addRow("test: question %d", n) << Control([show] {
                show();
                return test->StaticText1;
            });
            // For n = 5 and k = 2 the row is named "question 5 option 3" and measures options[2],
            // RadioButton3.
            for (int k = 0; k < 3; ++k)
                QTest::addRow("test: question %d option %d", n, k + 1)
                    << Control([show, option = options[k]] {
                           show();
                           return test->*option;
                       });
        }

        row("failure: Тестування провалено", [] { return error_v->Label1; });
        row("failure: Вихід з програми button", [] { return error_v->BitBtn1; });

        row("results: Відомості title", [] { return succ->GroupBox1; });
        row("results: Оцінка title", [] { return succ->GroupBox2; });
        row("results: Правильні відповіді title", [] { return succ->GroupBox3; });
        row("results: green swatch", [] { return succ->Label1; });
        row("results: red swatch", [] { return succ->Label2; });
        row("results: вірних", [] { return succ->Label3; });
        row("results: не вірних", [] { return succ->Label4; });
        row("results: Ваша оцінка", [] { return succ->Label7; });
        // Three scores by six labels give 18 rows, each run on its own new results window.
        for (auto [name, score] : {std::pair{"results: all right", 12}, std::pair{"results: all wrong", 0},
                                   std::pair{"results: three right", 3}}) {
            // The counts, the grade and its word, each shown for this score.
            for (auto [what, label] :
                 {std::pair{"correct count", &Tsucc::Label5}, std::pair{"wrong count", &Tsucc::Label6},
                  std::pair{"grade", &Tsucc::Label8}, std::pair{"балів", &Tsucc::Label9},
                  std::pair{"бала", &Tsucc::Label10}, std::pair{"бал", &Tsucc::Label11}})
                QTest::addRow("%s: %s", name, what) << Control([score, label] {
                    succ->showResult(score);
                    return succ->*label;
                });
        }
        row("results: Зберегти button", [] { return succ->BitBtn1; });
        row("results: Подробиці button", [] { return succ->BitBtn2; });
        row("results: Вихід button", [] { return succ->BitBtn3; });
    }
    void textFitsItsControl()
    {
        QFETCH(Control, control);
        // Must come before control(), which reads pointers to these windows. They are destroyed on
        // return, and the control with them.
        Windows windows;
        QWidget* w = control();
        QVERIFY(w);
        const Fit fit = fitOf(w);
        QVERIFY2(!fit.text.isEmpty(), "a text, in a control of a kind measured here");
        // Touching edges count as inside: with room up to 100, a text ending at 100 passes and one
        // ending at 100.5 fails.
        QVERIFY2(fit.room.contains(fit.text),
                 qPrintable(u"text %1 outside %2"_s.arg(describe(fit.text), describe(fit.room))));
    }

    // The longest question takes three lines, centred, and never grows its box;
    // an embedded line break starts a new line.
    void questionTakesThreeCentredLines()
    {
        Windows windows;
        TQuestionBank bank;
        bank.fill();
        test->showQuestion(bank.question(5));
        const QRectF question = test->StaticText1->textRect();
        const QRectF room = test->StaticText1->contentsRect();
        const qreal questionLine = QFontMetricsF(test->StaticText1->font()).height();
        // With a line height of 16 the bound is 32, which three lines, about 48, clearly exceed.
        QVERIFY2(question.height() > 2 * questionLine, "question 5 takes three lines");
        // One pixel of slack covers rounding when the spare width does not halve evenly.
        QVERIFY2(qAbs(question.center().x() - room.center().x()) <= 1, "the question stays centred");
        QCOMPARE(test->StaticText1->size(), QSize(529, 81));

        test->showQuestion(bank.question(12));
        const QRectF option = test->RadioButton3->textRect();
        QVERIFY2(option.height() > QFontMetricsF(test->RadioButton3->font()).height(),
                 "the embedded line break starts a second line");
        QCOMPARE(option.left(), test->RadioButton3->contentsRect().left()); // options are left-aligned
        QCOMPARE(test->RadioButton3->text(), bank.question(12).options[2]); // screen readers read it whole
    }
};

// Expands to main(), which sets the temporary state folder before it creates the application
// object, and the test object after that. The moc output is included below because the Q_OBJECT
// class is defined in a source file.
WINDOW_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
