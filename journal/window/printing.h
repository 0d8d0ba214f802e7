// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printout.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QWidget;

enum class TPrintResult { Done, Cancelled, Failed };

// Paints the printout's pages onto a printer or a PDF writer one after another, in the window's thread,
// within the margins a printer can print (at least 10 mm, more where the device asks for more),
// under a progress dialog over `parent`: between pages the window repaints and the dialog's Cancel is
// heard. A cancelled printer's job is aborted, not sent.
TPrintResult printPages(const TPrintout& printout, QPagedPaintDevice& device, QWidget* parent);

// The printout on a printer chosen by the teacher; a failure is told in a box.
TPrintResult print(const TPrintout& printout, QPrinter& printer, QWidget* parent);

// A PDF's page (A4, its margins left to printPages(), so that it is laid out as a print on A4) and its
// title.
void setUpPdf(QPdfWriter& writer, const TPrintout& printout);

// The printout as a PDF file, written whole or not at all: an earlier file of that name stays as it was
// when writing fails or is cancelled. A failure is told in a box, with the system's reason.
TPrintResult savePdf(const TPrintout& printout, const QString& path, QWidget* parent);
