// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/OpenFileDialog.h"

#include "platform/FileFilter.h"

#include <QFileDialog>

namespace corvane {

void prepareOpenFileDialog(QFileDialog &dialog, const OpenFileRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Without OpenFileMustExist the dialog also accepts a name that does not exist yet.
    dialog.setFileMode((request.flags & OpenFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Only each filter's description shows, not its patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The request's filter comes as description|pattern and is turned into Qt's form.
    dialog.setNameFilter(toQtNameFilter(request.filter));
    dialog.selectFile(request.initialName);
}

} // namespace corvane
