/*
 * Starts the desktop program under Qt and wires its parts together. runDesktopProgram creates the
 * QApplication, refuses a second instance and checks that the main window template builds. It then
 * turns the arguments into Options, shows a splash while DesktopProgram is constructed, and runs
 * the event loop. The DesktopProgram constructor builds its members in declaration order, reports
 * any configuration problem and loads the default printer settings. It then creates the MainWindow
 * behaviour, registers its commands and dialog factories, binds the window, and installs the key
 * filter. openPreview replaces any earlier preview with one for the highlighted entry.
 */
#include "gui/DesktopProgram.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

#include "core/base/HelpTopics.h"
#include "core/dialogs/AboutDialog.h"
#include "core/dialogs/FontSummaryDialog.h"
#include "core/dialogs/HeaderFooterDialog.h"
#include "core/dialogs/MarginsDialog.h"
#include "core/dialogs/PreferencesDialog.h"
#include "core/dialogs/PrinterDialog.h"
#include "core/dialogs/UserDefinedCommentsDialog.h"
#include "core/program/CommandLine.h"
#include "gui/QtFolderChooser.h"
#include "gui/SingleInstance.h"
#include "gui/TemplateRegistry.h"
#include "qt/SystemPaper.h"

namespace corvena {
namespace {

// The built-in printer writes into the user's documents folder unless the
// configuration names one.
std::string documentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty result means Qt knows no documents location, so the home folder is used instead.
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    return folder.toStdString();
}

std::unique_ptr<Configuration> openConfiguration(const std::optional<std::string>& path) {
    // With no path, Configuration::open locates the file itself.
    return Configuration::open(path);
}

Message internalError(int number) {
    // The fatal start-up message; runDesktopProgram shows it and returns 0, and the number tells
    // which start-up check failed (101 for the template probe, 102 for an unbuilt main window).
    Message message{"Internal error.  Cannot start program.  Please report Error " +
                        std::to_string(number) + " to author.",
                    std::string(kErrorCaption), MessageButtons::Ok, 0, false};
    return message;
}

/// The splash window while the main window is made, centred on the screen.
std::unique_ptr<TemplateDialog> showSplash() {
    auto splash = std::make_unique<TemplateDialog>(nullptr, "StartupDialog");
    // Returns no splash when the "StartupDialog" template cannot be built, and start-up carries on
    // without one.
    if (!splash->built()) {
        return nullptr;
    }
    splash->setWindowFlag(Qt::SplashScreen);
    splash->setFixedSize(splash->sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres on the primary screen's geometry; for example, with right at 1919 and a width of
        // 400, x is 959 - 200 = 759.
        splash->move(area.right() / 2 - splash->width() / 2,
                     area.bottom() / 2 - splash->height() / 2);
    }
    splash->show();
    // Lets the splash paint before the constructor that follows runs without returning to the
    // event loop.
    QApplication::processEvents();
    return splash;
}

}  // namespace

// Members are built in declaration order, so m_help, m_messages and m_printers can take references
// to members declared above them; m_printer's callback uses m_window, which is declared later,
// only when it runs.
DesktopProgram::DesktopProgram(Options options)
    : m_configuration(openConfiguration(options.configPath)),
      m_help(m_helpWindow),
      m_messages(m_boxes, m_help),
      m_pdf(documentsFolder()),
      m_printers(m_pdf, systemDefaultPaper()),
      m_printer(m_printers, m_messages, m_configuration->file(), documentsFolder(),
                [this] {
                    // Posts the Print Setup command through the window's binding instead of
                    // running it inside the printer's own call, so it runs from the event loop
                    // after that call returns.
                    QTimer::singleShot(0, &m_window, [this] {
                        m_window.binding()->command(MainWindow::kMenuPrintSetup);
                    });
                }),
      m_window(m_help),
      m_dialogs(&m_window),
      m_progress(&m_window) {
    // The message boxes get their parent before the first message, which may be the configuration
    // problem just below.
    m_boxes.setMainWindow(&m_window);
    if (!m_configuration->problem().empty()) {
        m_messages.showMessage(Message{m_configuration->problem(), std::string(kProgramCaption),
                                       MessageButtons::Ok, 0, false});
    }
    // Loads the default printer settings before MainWindow is made, because it receives m_printer
    // among its services.
    m_printer.getPrinterSettings(PrinterSettingsMode::Default);
    MainWindowServices services{*m_configuration, m_printer,  m_help,       m_messages, m_dialogs,
                                m_window,         m_progress, &m_clipboard, m_clock};
    m_mainWindow = std::make_unique<MainWindow>(services, std::move(options.names),
                                                options.namesGiven, options.currentDir);
    // The factory outlives the constructor, so it keeps its own copy of the version rather than
    // referring to the options parameter.
    const std::string version = options.version;
    m_mainWindow->setDialog(MainWindow::kMenuAbout, [version] {
        return std::make_unique<AboutDialog>(version, "December 2026");
    });
    m_mainWindow->setCommand(MainWindow::kPreview, [this] { openPreview(); });
    m_mainWindow->setDialog(MainWindow::kMenuHeaderFooter, [this] {
        return std::make_unique<HeaderFooterDialog>(m_configuration->settings,
                                                    m_configuration->file(), m_help.viewer());
    });
    m_mainWindow->setDialog(MainWindow::kMenuPreferences, [this] {
        // The callback lets the Preferences dialog have the main window apply changed settings.
        return std::make_unique<PreferencesDialog>(
            m_configuration->settings, m_mainWindow->warningModes(), m_configuration->file(),
            m_help.viewer(), [this] { m_mainWindow->applySettings(); });
    });
    m_mainWindow->setDialog(MainWindow::kMenuUserDefinedComments, [this] {
        return std::make_unique<UserDefinedCommentsDialog>(
            m_configuration->settings, m_configuration->file(), m_messages, m_help.viewer());
    });
    // Both settings dialogs change the settings record the next print reads.
    m_mainWindow->setDialog(MainWindow::kMenuMargins, [this] {
        // The orientation text is copied each time the dialog is made, so it matches the printer
        // at that moment.
        return std::make_unique<MarginsDialog>(m_configuration->settings, m_configuration->file(),
                                               m_printer, std::string(m_printer.orientation().text),
                                               m_messages, m_help.viewer());
    });
    m_mainWindow->setDialog(MainWindow::kMenuFonts, [this] {
        return std::make_unique<FontSummaryDialog>(m_configuration->settings,
                                                   m_configuration->file(), m_printer, m_fonts,
                                                   m_dialogs, m_messages, m_help.viewer());
    });
    // The Printer dialog works on a copy of the stored printer, which
    // StoredPrinter keeps or restores as the dialog ends.
    m_printers.setPrinterDialog([this](PrinterChoice& choice) {
        // The folder chooser lives on the stack only for the length of PrinterDialog::run, which
        // receives its address.
        QtFolderChooser folders(&m_window);
        return PrinterDialog::run(choice, m_printer.availablePrinters(),
                                  {m_printers, m_dialogs, m_messages, m_help.viewer(), &folders});
    });
    m_mainWindow->enablePrintSetup(true);
    // Binding runs the behaviour's init() and connects the controls, so every command and dialog
    // is registered beforehand.
    m_window.bind(*m_mainWindow);
    // Needs the binding made by bind() just above to find the list widget; Delete in the list
    // posts the Clear Highlighted command.
    m_keys = std::make_unique<KeyFilter>(
        m_help, m_window.binding()->widget(MainWindow::kList),
        [this] { m_window.binding()->command(MainWindow::kClearHighlighted); });
    // Installed on the application, so keys in every window pass through the filter first.
    qApp->installEventFilter(m_keys.get());
    // Using m_window as the context ties the connection's lifetime to the window.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &m_window,
                     [this](QSessionManager&) { m_mainWindow->sessionEnding(); });
}

DesktopProgram::~DesktopProgram() {
    // Stops the application from sending events to the filter before m_keys is destroyed.
    qApp->removeEventFilter(m_keys.get());
}

DesktopProgram::Options DesktopProgram::optionsFor(std::span<const std::string> arguments,
                                                   std::string currentDir, std::string version,
                                                   MessageHost& messages) {
    // When the names break the start-up rules, the refusal is shown and the options carry
    // startup.names with namesGiven set to startup.accepted.
    const DesktopArguments split = splitDesktopArguments(arguments);
    const StartupNames startup = checkStartupNames(split.names);
    if (startup.refusal) {
        messages.showMessage(*startup.refusal);
    }
    Options options;
    options.configPath = split.configPath;
    options.names = startup.names;
    options.namesGiven = startup.accepted;
    options.currentDir = std::move(currentDir);
    options.version = std::move(version);
    return options;
}

void DesktopProgram::openPreview() {
    const std::optional<SourceEntry> entry = m_mainWindow->highlightedSource();
    if (!entry) {
        // With nothing highlighted, a help message for the Selecting Files topic is shown instead
        // of a preview.
        m_messages.showMessage(helpMessage("No filename entered.", topic::SelectingFiles));
        return;
    }
    // The old preview is destroyed first, so after a failed start no preview is left open.
    m_preview.reset();
    auto preview = std::make_unique<PreviewWindow>(
        &m_window, m_mainWindow->previewServices(), m_printer, *entry,
        [this](const SourceEntry& printed) { m_mainWindow->printSource(printed); });
    // A preview whose start fails is discarded, and m_preview stays empty.
    if (!preview->start()) {
        return;
    }
    m_preview = std::move(preview);
    m_preview->show();
}

void DesktopProgram::show() {
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

int runDesktopProgram(std::span<const std::string> names, std::string version) {
    // Qt keeps a reference to argc and argv for the QApplication's lifetime; only the program name
    // is passed, so Qt never parses the user's arguments, which are handled separately as names.
    int argc = 1;
    char name[] = "corvena";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvena"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.corvena.Corvena"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvena-64.png")));

    QtMessageHost boxes;
    SingleInstance instance;
    // A second run only shows a message and exits with status 0.
    if (instance.anotherIsRunning()) {
        boxes.showMessage(Message{"Corvena is already running.", std::string(kProgramCaption),
                                  MessageButtons::Ok, 0, false});
        return 0;
    }
    QMainWindow probe;
    // Builds the main window template once into a throwaway window before any other start-up work.
    if (!buildMainWindowTemplate(probe)) {
        boxes.showMessage(internalError(101));
        return 0;
    }

    // If the current folder cannot be read, current_path returns an empty path and currentDir
    // becomes empty.
    std::error_code ignored;
    DesktopProgram::Options options = DesktopProgram::optionsFor(
        names, std::filesystem::current_path(ignored).string(), std::move(version), boxes);
    std::unique_ptr<TemplateDialog> splash = showSplash();
    DesktopProgram program(std::move(options));
    // The splash stays up only while the program is constructed.
    splash.reset();
    if (!program.ready()) {
        boxes.showMessage(internalError(102));
        return 0;
    }
    // Captures the program by reference, which holds because program lives until exec() returns
    // and this function ends.
    instance.onRaiseRequest = [&program] { program.window().restore(); };
    program.show();
    return QApplication::exec();
}

}  // namespace corvena
