#pragma once

#include <QMessageBox>
#include <QWidget>
#include <filesystem>
#include <map>

#include "installer/ContentDisc.h"
#include "installer/Ui_FerrowinForm.h"
#include "installer/copyThread.h"

namespace ferrowin {

/// The installer's window. It copies a disc's content files into the Marquent sampler's content folder, one after
/// the other, and then gives way to a message that says how that went.
class FerrowinForm : public QWidget {
public:
    explicit FerrowinForm(const QString& programFolder);

    /// Begins with the first file, or ends at once when there is nothing to copy or nowhere to put it.
    void Start();
    /// Every file of the disc is in its place.
    bool IsInstalled() const { return installed_; }

private:
    void copyFile(int index);
    void copyThreadFinished();
    void closeEvent(QCloseEvent* event) override;

    QString SuccessMessage() const;
    QString FailureMessage() const;
    void Finish(QMessageBox::Icon icon, const QString& message);

    Ui_FerrowinForm ui_;
    QMessageBox stopQuestion_;
    QMessageBox endMessage_;

    const ContentDisc disc_;
    const QString destinationRoot_;
    copyThread worker_;

    int index_ = 0;
    qint64 procSize_ = 0;
    std::map<std::filesystem::path, QString> sourceOfDestination_;
    QStringList failures_;
    bool finished_ = false;
    bool installed_ = false;
};

}  // namespace ferrowin
