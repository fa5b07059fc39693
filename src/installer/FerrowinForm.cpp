#include "installer/FerrowinForm.h"

#include <QCloseEvent>
#include <QDebug>
#include <QSettings>
#include <QTextBoundaryFinder>

#include "installer/ShownPath.h"

namespace ferrowin {
namespace {

constexpr qint64 kBytesPerProgressStep = 1000;
/// A longer list would push the message's button off the screen; it goes into the details.
constexpr qsizetype kMostFailuresShown = 10;
constexpr const char* kFirstDisc = "Samples DVD 1";
/// A message breaks its lines only where a text may break, such as after a space, so a long name would run off its
/// right edge. A run longer than this may break anywhere; a shorter one fits the narrowest message.
constexpr qsizetype kLongestUnbrokenRun = 32;

int ProgressSteps(qint64 bytes) {
    return static_cast<int>(bytes / kBytesPerProgressStep);
}

/// The text as HTML, with a zero-width space between the characters of every run too long to fit a line.
QString Breakable(const QString& text) {
    QString html;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = 0, next = 0; (next = breaks.toNextBoundary()) > at; at = next) {
        const QString run = text.sliced(at, next - at);
        QStringList characters;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
        for (qsizetype from = 0, to = 0; (to = graphemes.toNextBoundary()) > from; from = to) {
            characters << run.sliced(from, to - from).toHtmlEscaped();
        }
        html += characters.join(characters.size() > kLongestUnbrokenRun ? QString(QChar(0x200B)) : QString());
    }
    return html;
}

/// Where the sampler keeps its samples, with a closing slash; empty when its settings do not say.
QString FindDestinationRoot() {
    const QSettings settings(QSettings::SystemScope, "Orvanta", "Marquent");
    QString content = settings.value("content").toString().replace('\\', '/');
    if (content.trimmed().isEmpty()) return {};
    if (!content.endsWith('/')) content += '/';
    return content + "Marquent Factory Libraries/Marquent Encrypted Samples/";
}

}  // namespace

FerrowinForm::FerrowinForm(const QString& programFolder)
    : disc_(programFolder), destinationRoot_(FindDestinationRoot()) {
    qDebug() << "destDir:" << destinationRoot_;
    ui_.setupUi(this);
    ui_.pushButton->hide();
    ui_.progressBar->setRange(0, ProgressSteps(disc_.GetFullSize()));
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(Ui_FerrowinForm::kSize);
    activateWindow();

    stopQuestion_.setText("Do you really want to stop copying the content files?");
    stopQuestion_.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    endMessage_.setWindowTitle("Marquent Factory Libraries");
    endMessage_.setTextFormat(Qt::RichText);
    endMessage_.setModal(false);

    connect(&worker_, &QThread::finished, this, &FerrowinForm::copyThreadFinished);
}

void FerrowinForm::Start() {
    for (const auto& [folder, reason] : disc_.GetUnreadableFolders()) {
        failures_ << folder + ": Cannot read the folder: " + reason;
    }

    if (destinationRoot_.isEmpty()) {
        Finish(QMessageBox::Critical,
               "Setup cannot find the Marquent content folder.<br>Install Marquent first, then run Setup again.");
    } else if (const auto& samples = disc_.GetUnreadableSamplesFolder()) {
        Finish(QMessageBox::Critical, "Setup cannot read the folder<br>'" + Breakable(samples->path) + "':<br>" +
                                          samples->reason.toHtmlEscaped());
    } else if (disc_.GetCount() == 0 && !failures_.isEmpty()) {
        Finish(QMessageBox::Critical, FailureMessage());
    } else if (disc_.GetCount() == 0) {
        Finish(QMessageBox::Critical, "Setup found no content files in<br>'" + Breakable(disc_.GetRoot()) + "'");
    } else {
        copyFile(0);
    }
}

void FerrowinForm::copyFile(int index) {
    index_ = index;
    const std::filesystem::path& source = disc_.GetPath(index);
    const std::filesystem::path folderAndName = source.parent_path().filename() / source.filename();
    const std::filesystem::path destination =
        QFile::encodeName(destinationRoot_).toStdString() + folderAndName.native();
    qDebug() << "filenameLE:" << ShownPath(folderAndName);
    qDebug() << "!!! i:" << index;
    qDebug() << "!!! src:" << ShownPath(source);
    qDebug() << "!!! dest:" << ShownPath(destination);

    ui_.label->setText("copying " + ShownPath(source.filename()));
    ui_.label->repaint();
    if (index > 0) procSize_ += disc_.GetSize(index - 1);
    ui_.progressBar->setValue(ProgressSteps(procSize_));

    // The worker would take the other file's copy for this one's, and keep it.
    const QString shownSource = disc_.getSamplePath(index);
    if (const auto other = sourceOfDestination_.find(destination); other != sourceOfDestination_.end()) {
        failures_ << shownSource + ": Its place is taken by " + other->second;
    }
    sourceOfDestination_[destination] = shownSource;

    qDebug() << "start copying ... ";
    worker_.copy(source, destination);
    worker_.start(QThread::LowestPriority);
}

void FerrowinForm::copyThreadFinished() {
    if (finished_) return;
    if (const QString error = worker_.GetError(); !error.isEmpty()) {
        failures_ << disc_.getSamplePath(index_) + ": " + error;
    }

    if (index_ + 1 < disc_.GetCount()) {
        copyFile(index_ + 1);
    } else if (failures_.isEmpty()) {
        installed_ = true;
        Finish(QMessageBox::Information, SuccessMessage());
    } else {
        if (failures_.size() > kMostFailuresShown) endMessage_.setDetailedText(failures_.join('\n'));
        Finish(QMessageBox::Critical, FailureMessage());
    }
}

QString FerrowinForm::SuccessMessage() const {
    if (disc_.GetSamplesFolder() != kFirstDisc) return "Setup has finished installing Marquent LE content";
    return "<b>Setup has finished installing <br>'Samples DVD 1'.<br><br><font color=\"red\">To finish the "
           "installation of content files, you must manually copy the folders 'Samples DVD 2' to 'Samples DVD 5' from "
           "the remaining discs into the folder 'Marquent Encrypted Samples'. This folder was created in the location "
           "you selected on the 'Select Target Volume' page during this installation.<br>The destination location "
           "is:<br>'" +
           Breakable(destinationRoot_) + "'<br>";
}

QString FerrowinForm::FailureMessage() const {
    QString message = "<b>Setup could not copy these content files:</b><br>";
    for (const QString& failure : failures_.mid(0, kMostFailuresShown)) message += "<br>" + Breakable(failure);
    if (const qsizetype more = failures_.size() - kMostFailuresShown; more > 0) {
        message += QString("<br>and %1 more").arg(more);
    }
    return message + "<br><br>Run Setup again to copy what is missing.";
}

void FerrowinForm::Finish(QMessageBox::Icon icon, const QString& message) {
    finished_ = true;
    endMessage_.setIcon(icon);
    endMessage_.setText(message);
    endMessage_.setStandardButtons(QMessageBox::Ok);
    endMessage_.show();
    stopQuestion_.reject();
    close();
}

void FerrowinForm::closeEvent(QCloseEvent* event) {
    // Copying goes on behind the question, and may end before it is answered.
    if (!finished_ && stopQuestion_.exec() == QMessageBox::Yes) {
        finished_ = true;
        worker_.Abandon();
    }
    event->setAccepted(finished_);
}

}  // namespace ferrowin
