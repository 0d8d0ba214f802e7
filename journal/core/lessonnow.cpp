// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonnow.h"

#include "questionbank.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

using namespace Qt::StringLiterals;

// Keeps the last message from each address and turns it into texts only when a view asks. take()
// puts a message into the row of its address or appends a row; tick(), to be called again and
// again, greys and drops rows by the age of their last message. Both get the time from the caller,
// so the ages are right only if the two use the same clock. Rows stay in the order they were
// added.
TLessonNow::TLessonNow(QObject* parent) : QAbstractTableModel(parent)
{
}

QString TLessonNow::stageText(Message::Stage stage)
{
    switch (stage) {
    case Message::Stage::Login:
        return u"вхід"_s;
    case Message::Stage::Test:
        return u"тест"_s;
    case Message::Stage::Results:
        return u"результати"_s;
    case Message::Stage::Timeout:
        return u"час вийшов"_s;
    // Leaves the switch for the return below, which also answers a value outside the enum.
    case Message::Stage::Closed:
        break;
    }
    return u"закрито"_s;
}

// The address is the key, not the machine's name: two machines of one name keep two rows, and one
// that comes back under another address gets a new row while the old one ages out. An existing row
// is replaced whole, so a greyed machine is answering again at once.
void TLessonNow::take(const Message::TMessage& state, const QString& address, const QDateTime& now)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.address == address; });
    if (found == rows.end()) {
        beginInsertRows({}, int(rows.size()), int(rows.size()));
        rows.append({address, state, now, false});
        endInsertRows();
        return;
    }
    *found = {address, state, now, false};
    const int row = int(found - rows.begin());
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TLessonNow::tick(const QDateTime& now)
{
    // From the last row up, so that a removal does not shift the rows still to be looked at.
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        Row& r = rows[row];
        // At 3600 seconds a row still stays, at 3601 it goes; silence begins at 15 exactly. The
        // test of r.silent lets a row signal the change once per silence, not at every tick.
        if (r.heard.secsTo(now) > KeptSecs) {
            beginRemoveRows({}, row, row);
            rows.removeAt(row);
            endRemoveRows();
        } else if (!r.silent && r.heard.secsTo(now) >= SilentSecs) {
            r.silent = true;
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
    }
}

int TLessonNow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int TLessonNow::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLessonNow::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const Row& r = rows[index.row()];
    const Message::TMessage& s = r.state;
    const bool inTest = s.stage == Message::Stage::Test;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Machine:
            return s.machine;
        case Pupil:
            return s.pupil;
        case Stage:
            return stageText(s.stage);
        case Question:
            return inTest && s.question > 0 ? u"питання %1 з %2"_s.arg(s.question).arg(TQuestionBank::Size)
                                             : QString();
        case Left:
            // The seconds are padded to two digits, the minutes are not: 125 gives 2:05.
            return inTest ? u"%1:%2"_s.arg(s.secondsLeft / 60).arg(s.secondsLeft % 60, 2, 10, QChar(u'0'))
                          : QString();
        case Heard: {
            const QString time = r.heard.toString(u"HH:mm:ss"_s);
            return r.silent ? u"не відповідає (востаннє о %1)"_s.arg(time) : time;
        }
        }
        break;
    case Qt::ToolTipRole:
        if (index.column() == Machine)
            return r.address;
        break;
    case Qt::ForegroundRole:
        if (r.silent)
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        break;
    case SilentRole:
        return r.silent;
    }
    return {};
}

QVariant TLessonNow::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class numbers the rows from 1 in the vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Machine:
        return u"Комп’ютер"_s;
    case Pupil:
        return u"Учень"_s;
    case Stage:
        return u"Стан"_s;
    case Question:
        return u"Питання"_s;
    case Left:
        return u"Залишилось"_s;
    case Heard:
        return u"Останній зв’язок"_s;
    }
    return {};
}
