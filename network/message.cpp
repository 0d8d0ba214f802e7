// SPDX-License-Identifier: GPL-3.0-or-later
#include "message.h"

#include "questionbank.h"
#include "report.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace Message {

namespace {

// Writes and reads the text message in one fixed layout: this first line, then lines of key and
// value whose number and order depend on the kind. compose() builds the lines and parse() looks
// for each at its place. Both use the stage table and the same spelling of the attempt, so the two
// directions stay in step. parse() stops at the first fault with a reason and gives a message only
// when all its fields have passed.
constexpr QStringView FirstLine = u"storyquiz 1";

// Read in both directions: stageWord() searches by stage, parse() by word. A stage without a row
// would be sent as an empty word, which parse() refuses.
constexpr std::array<std::pair<Stage, QStringView>, 5> StageWords{{
    {Stage::Login, u"login"},
    {Stage::Test, u"test"},
    {Stage::Results, u"results"},
    {Stage::Timeout, u"timeout"},
    {Stage::Closed, u"closed"},
}};

QString line(QStringView key, const QString& value)
{
    return key.toString() + u": "_s + value + u'\n';
}

QString attemptText(const QUuid& attempt)
{
    return attempt.toString(QUuid::WithoutBraces);
}

TParsed refused(const QString& reason)
{
    return {std::nullopt, reason};
}

// The value of `key: value`, or nothing when the line is another.
std::optional<QStringView> valueOf(QStringView line, QStringView key)
{
    // The size is tested first because sliced() must stay within the line. A line that ends right
    // after the colon and space passes with an empty value, which is how an empty pupil arrives.
    if (line.size() < key.size() + 2 || !line.startsWith(key) || line.sliced(key.size(), 2) != u": ")
        return std::nullopt;
    return line.sliced(key.size() + 2);
}

// A decimal number as QString::number writes it: no sign, no leading zero, no spaces.
std::optional<int> number(QStringView text, int highest)
{
    // Three digits at most keep toInt() far from overflow. With highest at 300, "0" and "300"
    // pass, while "07", "+7", "301" and "1000" do not.
    if (text.isEmpty() || text.size() > 3 || (text.size() > 1 && text.front() == u'0') ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = text.toInt();
    if (value > highest)
        return std::nullopt;
    return value;
}

// A name as the login window takes it: no control characters, and nothing that reads as a path.
bool isPupilName(QStringView name)
{
    return name.size() <= MaxPupilName && std::none_of(name.begin(), name.end(), [](QChar c) {
               return c.category() == QChar::Other_Control || c == u'/' || c == u'\\' ||
                      c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
           });
}

// Encoding the bytes again settles the spelling: "QR==" differs from "QQ==" only in unused bits,
// would come back as "QQ==" and is refused.
std::optional<QByteArray> reportBytes(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    // One spelling only: padded, no line breaks, no bits beyond the bytes.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.toBase64() != latin)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace

bool isMachineName(QStringView name)
{
    const auto allowed = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u'_';
    };
    // front() needs a character, hence the empty test before it. isLetterOrNumber() takes letters
    // of any script; the check of all characters narrows the first to ASCII too.
    return !name.isEmpty() && name.size() <= MaxMachineName && name.front().isLetterOrNumber() &&
           std::all_of(name.begin(), name.end(), allowed);
}

QString stageWord(Stage stage)
{
    for (const auto& [s, word] : StageWords)
        if (s == stage)
            return word.toString();
    return {};
}

// parse() finds fields by line position, so the order here and the number of lines, five for a
// report and eight for a state, can only change together with it.
QByteArray compose(const TMessage& m)
{
    QString text = FirstLine.toString() + u'\n';
    text += line(u"kind", m.kind == Kind::Report ? u"report"_s : u"state"_s);
    text += line(u"attempt", attemptText(m.attempt));
    text += line(u"machine", m.machine);
    if (m.kind == Kind::Report) {
        // Base64 puts the report, line ends and all, on one line. It makes four characters of
        // three bytes, so MaxSize leaves room for a report of less than 3072 bytes.
        text += line(u"report", QString::fromLatin1(m.report.toBase64()));
    } else {
        text += line(u"state", stageWord(m.stage));
        text += line(u"pupil", m.pupil);
        text += line(u"question", QString::number(m.question));
        text += line(u"left", QString::number(m.secondsLeft));
    }
    return text.toUtf8();
}

TParsed parse(QByteArrayView bytes)
{
    if (bytes.size() > MaxSize)
        return refused(u"larger than %1 bytes"_s.arg(MaxSize));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // The decoder drops a leading byte order mark without an error, so the mark is looked for in
    // the bytes themselves.
    if (utf8.hasError() || bytes.startsWith("\xEF\xBB\xBF"))
        return refused(u"not UTF-8"_s);
    if (!text.endsWith(u'\n'))
        return refused(u"the last line has no line end"_s);
    // Without the chop the final line end would yield an extra empty line. The pieces are views
    // into text, so strings kept in the message are copied out with toString().
    const QList<QStringView> lines = QStringView(text).chopped(1).split(u'\n');
    if (lines.value(0) != FirstLine)
        return refused(u"not a storyquiz 1 message"_s);

    const auto field = [&](qsizetype i, QStringView key) {
        return i < lines.size() ? valueOf(lines[i], key) : std::nullopt;
    };
    TMessage m;
    const auto kind = field(1, u"kind");
    if (kind == u"report")
        m.kind = Kind::Report;
    else if (kind == u"state")
        m.kind = Kind::State;
    else
        return refused(u"line 2 is not the kind"_s);
    const qsizetype expectedLines = m.kind == Kind::Report ? 5 : 8;
    if (lines.size() != expectedLines)
        return refused(u"%1 lines where %2 belong"_s.arg(lines.size()).arg(expectedLines));

    const auto attempt = field(2, u"attempt");
    if (!attempt)
        return refused(u"line 3 is not the attempt"_s);
    // fromString() also takes other forms, such as one in braces or capitals, so the UUID is
    // written out again and must equal what came.
    m.attempt = QUuid::fromString(*attempt);
    if (m.attempt.isNull() || attemptText(m.attempt) != *attempt)
        return refused(u"the attempt is not a lower-case UUID"_s);
    const auto machine = field(3, u"machine");
    if (!machine || !isMachineName(*machine))
        return refused(u"line 4 is not a machine name"_s);
    m.machine = machine->toString();

    if (m.kind == Kind::Report) {
        const auto encoded = field(4, u"report");
        const auto decoded = encoded ? reportBytes(*encoded) : std::nullopt;
        if (!decoded)
            return refused(u"line 5 is not a report in base64"_s);
        // Parsed only to prove that it reads; the message keeps the bytes as decoded.
        const Report::TReadResult read = Report::parse(*decoded);
        if (!read.report)
            return refused(u"the report does not read as one: "_s + read.reason);
        m.report = *decoded;
        return {std::move(m), QString()};
    }

    const auto stage = field(4, u"state");
    const auto found = std::find_if(StageWords.begin(), StageWords.end(),
                                    [&](const auto& s) { return stage && s.second == *stage; });
    if (found == StageWords.end())
        return refused(u"line 5 is not a state"_s);
    m.stage = found->first;
    const auto pupil = field(5, u"pupil");
    // Nobody has logged in at the login window; the program may be closed before or after.
    const bool nameExpected = m.stage != Stage::Login && m.stage != Stage::Closed;
    // Login demands an empty name, Closed takes either, and the other three stages demand one.
    if (!pupil || !isPupilName(*pupil) || (m.stage == Stage::Login && !pupil->isEmpty()) ||
        (nameExpected && pupil->isEmpty()))
        return refused(u"line 6 is not the pupil"_s);
    m.pupil = pupil->toString();
    const auto questionText = field(6, u"question");
    const auto question = questionText ? number(*questionText, TQuestionBank::Size) : std::nullopt;
    if (!question)
        return refused(u"line 7 is not a question's number"_s);
    m.question = *question;
    const auto leftText = field(7, u"left");
    const auto left = leftText ? number(*leftText, MaxSecondsLeft) : std::nullopt;
    if (!left)
        return refused(u"line 8 is not the seconds left"_s);
    m.secondsLeft = *left;
    return {std::move(m), QString()};
}

} // namespace Message
