// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

// The lesson as the pupils' machines tell it: one row per machine heard in the last hour, with the pupil,
// where the pupil is, the question and the time left as last told, and when it was heard. A machine not
// heard for a while is shown greyed as not answering.
class TLessonNow : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int SilentSecs = 15;
    static constexpr int KeptSecs = 3600;

    enum Column { Machine, Pupil, Stage, Question, Left, Heard, ColumnCount };
    enum Role { SilentRole = Qt::UserRole };

    explicit TLessonNow(QObject* parent = nullptr);

    void take(const Message::TMessage& state, const QString& address, const QDateTime& now);
    // Marks the machines gone silent and forgets those not heard for an hour.
    void tick(const QDateTime& now);

    // "вхід", "тест", "результати", "час вийшов", "закрито"
    static QString stageText(Message::Stage stage);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString address;
        Message::TMessage state;
        QDateTime heard;
        bool silent = false;
    };
    QList<Row> rows;
};
