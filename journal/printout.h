// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classsummary.h"

#include <QString>

#include <memory>

class QAbstractItemModel;
class QTextDocument;

// The journal on paper or in a PDF: a heading with the folder, the class at a glance, the chart (drawn
// by the same code as on screen, as vector shapes) and the table of the rows shown, its header repeated
// on every page.
std::unique_ptr<QTextDocument> printout(const QString& folder, const QAbstractItemModel& rows,
                                        const TClassSummary& summary);
