/*
 * Decides, from argv alone, whether the run ends on the terminal or goes on to the window. The
 * arguments are parsed against the program's two options plus the ones Qt reads itself, which are
 * declared here just so that they are not refused. Parse errors are answered first, then help,
 * then version, then stray words. Each answer is printed and gives an exit code, and nullopt lets
 * the start-up continue.
 */
#include "commandline.h"

#include "brelu/version.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed at once, so the text is out before the caller ends the run.
    std::fflush(stream);
}

constexpr QStringView Help =
    u"Usage : brelu [option]\n"
    u"Mène une partie du jeu de mots Brelu sur un forum : masque la phrase cachée,\n"
    u"compare les propositions des joueurs et prépare le message à poster.\n"
    u"\n"
    u"Options :\n"
    u"  -h, --help     affiche cette aide\n"
    u"  -v, --version  affiche la version\n"
    u"\n"
    u"La page est enregistrée dans $XDG_DATA_HOME/brelu/brelu.mdb\n"
    u"(~/.local/share/brelu/brelu.mdb), ou à côté du programme quand il n'est pas\n"
    u"installé. Voir brelu(1).\n";

// The options QGuiApplication and QApplication read themselves, with or
// without a value; the session manager restarts the program with -session.
constexpr const char *QtOptionsWithValue[] = {"platform",      "platformpluginpath",
                                              "platformtheme", "plugin",
                                              "qmljsdebugger", "qwindowgeometry",
                                              "qwindowicon",   "qwindowtitle",
                                              "session",       "display",
                                              "geometry",      "style",
                                              "stylesheet",    "name",
                                              "title"};
constexpr const char *QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The argument as typed that the parser names an unknown option: "-x", "--x=1".
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        QStringView bare(argument);
        while (bare.startsWith(u'-'))
            bare = bare.mid(1);
        // Without an equals sign indexOf gives -1, and left(-1) keeps the whole view, so "-x"
        // compares as "x" and "--x=1" also as "x".
        if (argument.startsWith(u'-') && bare.left(bare.indexOf(u'=')) == name)
            return argument;
    }
    return name;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    // Built by hand from argv, because QCoreApplication::arguments() needs an application object
    // and none exists yet.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options take one dash ("-platform offscreen"), so a word after one
    // dash is an option's name, never a cluster of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    // The value name makes the parser take the next word as the option's value. Without it
    // "offscreen" in "-platform offscreen" would count as a positional argument and be refused
    // below.
    for (const char *name : QtOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), {}, u"valeur"_s));
    for (const char *name : QtFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    const auto refuse = [](const QString &why) {
        print(stderr, u"brelu : %1 ; brelu --help donne les options.\n"_s.arg(why));
        return 2;
    };
    // parse() reports failure and leaves the exit to us, unlike process(). An unknown option fails
    // even beside --help, so "--help --foo" ends with 2. An option lacking its value has no
    // unknown name and falls through to errorText().
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return refuse(u"option inconnue « %1 »"_s.arg(
                asTyped(arguments, parser.unknownOptionNames().first())));
        return refuse(u"ligne de commande refusée (%1)"_s.arg(parser.errorText()));
    }
    // Tested before the stray words, so "brelu --help foo" still prints the help and ends with 0;
    // with both options given, help wins.
    if (parser.isSet(help)) {
        print(stdout, Help.toString());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, u"brelu %1\n"_s.arg(Version));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(u"argument inattendu « %1 »"_s.arg(parser.positionalArguments().first()));
    return std::nullopt;
}

} // namespace brelu
