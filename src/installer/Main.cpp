#include <QApplication>
#include <cstdlib>

#include "installer/FerrowinForm.h"

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Orvanta");
    QCoreApplication::setOrganizationDomain("orvanta.example");

    ferrowin::FerrowinForm form(QCoreApplication::applicationDirPath());
    form.show();
    form.Start();
    const int result = QApplication::exec();
    return form.IsInstalled() ? result : EXIT_FAILURE;
}
