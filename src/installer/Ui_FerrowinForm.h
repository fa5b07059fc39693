#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ferrowin {

/// The widgets of the installer's window: the file's name above a progress bar.
struct Ui_FerrowinForm {
    static constexpr QSize kSize{424, 105};

    /// The widgets belong to `form`.
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form) const;

    QLabel* label = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* pushButton = nullptr;
};

}  // namespace ferrowin
