// Start-up of the desktop program, in order.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "core/app_identity.h"
#include "core/archive/archive_commands.h"
#include "core/archive/archive_state.h"
#include "core/commands/command_registry.h"
#include "core/commands/command_server.h"
#include "core/content/content_table.h"
#include "core/shell/autostart_commands.h"
#include "core/shell/launch_args.h"
#include "core/shell/startup_trace.h"
#include "core/shell/window_decisions.h"
// The one platform header: the same names on every system.
#ifdef _WIN32
#include "platform/windows/host_platform.h"
#else
#include "platform/linux/host_platform.h"
#endif
#include "web/app_page.h"
#include "web/engine_setup.h"
#include "web/main_window.h"
#include "web/stream_windows.h"
#include "web/web_shell.h"

using namespace orvalis;

int main(int argc, char** argv) {
  startupTraceBegin();
  startupMark("main entered");
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const auto launch = parseLaunchArgs(arguments);
  if (!launch) {
    std::fprintf(stderr, "orvalis: %s\n", qPrintable(launch.error()));
    return 2;
  }
  const LaunchOptions& options = launch.value();

  // 1. One instance per user; a second start hands over and ends silently, before it loads any
  // of the toolkit or the web engine. The name goes into the lock (a lock of a process by another
  // name is stale).
  QCoreApplication::setApplicationName(QStringLiteral("orvalis"));
  std::unique_ptr<SingleInstance> instance;
  if (!options.automationPort) {
    instance = userSingleInstance();
    if (instance->claim({arguments, QDir::currentPath()}) == SingleInstance::Role::HandedOver) return 0;
  }
  startupMark("single instance claimed");

  const RenderPlan renderPlan = prepareWebEngine(options, systemEngineHost());
  // Our arguments are ours alone: none reaches the toolkit or the web engine.
  int appArgc = 1;
  QApplication app(appArgc, argv);
  startupMark("application object made");
  QApplication::setApplicationVersion(identity::kVersion);
  QApplication::setDesktopFileName(identity::kAppId);
  QApplication::setQuitOnLastWindowClosed(false);  // the close rule decides
  quitOnTerminationSignals();
  chooseRenderPath(renderPlan, systemEngineHost());
  startupMark("render path chosen");
  if (instance) instance->acceptHandOvers();

  // 2. Start-at-sign-in starts this executable hidden.
  const std::unique_ptr<AutostartFacility> autostart =
      userAutostart(QApplication::applicationFilePath(), {QLatin1String(kMinimizedFlag)});

  // 3. The archive state, empty until restored below.
  ArchiveState archive;

  // 4. Native commands, served over the loop-back channel to the packaged origin only.
  CommandRegistry registry;
  CommandServer commands(registry, identity::kAppOrigin);
  if (const Status listening = commands.listen(); !listening) {
    std::fprintf(stderr, "orvalis: %s\n", qPrintable(listening.error()));
    QMessageBox::critical(nullptr, identity::kProductName, listening.error());
    return 1;
  }

  startupMark("command server listening");

  // 5. The main window with the packaged console.
  const ContentTable content(packagedContent());
  WebShell web(content, commands, options.automationPort.has_value());
  startupMark("profile and page made");
  auto window = std::make_unique<MainWindow>(web.page());
  startupMark("main window made");
  web.setDialogParent(window.get());
  // Each watched workstation gets a window of its own beside the console.
  StreamWindows streams([&web, &streams] {
    std::unique_ptr<AppPage> page = web.makeStreamPage();
    page->setStreamOpener(
        [&streams](const QString& machine, const QUrl& url) { streams.open(machine, url); });
    return page;
  });
  web.page()->setStreamOpener(
      [&streams](const QString& machine, const QUrl& url) { streams.open(machine, url); });
  window->setCloseDecider([&archive] { return decideClose(archive.hasFolder(), Tray::available()); });

  // Nothing is served before the event loop runs, so the commands are all in place by then.
  registerAutostartCommands(registry, *autostart);
  std::unique_ptr<ArchivePlatform> archivePlatform = createArchivePlatform(window.get());
  registerArchiveCommands(registry, archive, *archivePlatform);
  web.page()->load(web.startUrl());
  startupMark("console load asked");
  // Drawn from the packaged image at several sizes: after the load is under way, not before it.
  const QIcon icon = applicationIcon(content);
  QApplication::setWindowIcon(icon);
  startupMark("icon made");

  // 6. Before the event loop: restore the folder, the tray, hidden if asked.
  restoreArchiveFolder(archive, *archivePlatform);
  startupMark("archive folder restored");
  Tray tray(icon, [&window](TrayAction action) {
    if (action == TrayAction::ShowWindow) window->showMainWindow();
    if (action == TrayAction::Quit) QApplication::exit(0);
  });
  startupMark("tray made");
  if (instance) instance->onMessage([&window](const InstanceMessage&) { window->showMainWindow(); });
  switch (decideStartVisibility(options.minimized, Tray::available())) {
    case StartVisibility::Shown:
      window->show();
      break;
    case StartVisibility::Hidden:
      break;  // the page loads and runs all the same
    case StartVisibility::Minimized:
      window->showMinimized();
      break;
  }

  startupMark("window shown");

  // 7. Run until told to end.
  QTimer::singleShot(0, [] { startupMark("event loop running"); });
  QObject::connect(web.page(), &QWebEnginePage::loadFinished, [] { startupMark("page loaded"); });
  const int code = QApplication::exec();
  // Open streams stop their sessions on the way out, as if each window had been closed.
  streams.closeAll(2000);
  // The page goes before its profile, so the cookies are written on the way out.
  window.reset();
  return code;
}
