#include "installer/Ui_FerrowinForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <memory>

namespace ferrowin {
namespace {

constexpr int kSpacing = 6;
constexpr int kMargin = 9;
constexpr QSize kSpacerSize{40, 20};

/// An object that its parent, or the layout it is added to, will own.
template <typename T>
T* Make(const char* name, QWidget* parent = nullptr) {
    auto object = std::make_unique<T>(parent);
    object->setObjectName(name);
    return object.release();
}

QHBoxLayout* AddRow(QGridLayout& grid, int row, const char* name) {
    auto* layout = Make<QHBoxLayout>(name);
    layout->setSpacing(kSpacing);
    layout->setContentsMargins({});
    grid.addLayout(layout, row, 0);
    return layout;
}

}  // namespace

void Ui_FerrowinForm::setupUi(QWidget* form) {
    form->setObjectName("FerrowinForm");
    form->setMaximumHeight(kSize.height());

    label = Make<QLabel>("label", form);
    label->setTextFormat(Qt::PlainText);
    progressBar = Make<QProgressBar>("progressBar", form);
    progressBar->setValue(0);
    pushButton = Make<QPushButton>("pushButton", form);

    auto* grid = Make<QGridLayout>("gridLayout", form);
    grid->setSpacing(kSpacing);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->addWidget(label, 0, 0);
    AddRow(*grid, 1, "hboxLayout1")->addWidget(progressBar);
    QHBoxLayout* buttons = AddRow(*grid, 2, "hboxLayout");
    auto spacer = std::make_unique<QSpacerItem>(kSpacerSize.width(), kSpacerSize.height(), QSizePolicy::Expanding);
    buttons->addSpacerItem(spacer.release());
    buttons->addWidget(pushButton);

    retranslateUi(form);
    form->resize(kSize.expandedTo(form->minimumSizeHint()));
}

void Ui_FerrowinForm::retranslateUi(QWidget* form) const {
    form->setWindowTitle(QCoreApplication::translate("FerrowinForm", "Ferrowin"));
    pushButton->setText(QCoreApplication::translate("FerrowinForm", "Abort Copy"));
    label->clear();
}

}  // namespace ferrowin
