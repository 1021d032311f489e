/*
 * Builds a new database file from the embedded SQL texts and a first operator, and hashes and
 * checks operator passwords. The command-line entry takes the operator from the environment or the
 * terminal, then calls one of the two creation functions, which differ only in whether the demo
 * rows are added. Both go through create(), which validates and hashes before touching the disk,
 * then runs every statement in one transaction on a Creation object. That object owns the file
 * until finish() is called: any earlier exit deletes it.
 */
#include "data/NewDatabase.h"

#include "data/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace data {

namespace {

void initSodium()
{
    // sodium_init returns 1 when the library is already initialised, so calling this before each
    // use is harmless; only a negative result is a failure.
    if (sodium_init() < 0)
        throw NewDatabaseError(QStringLiteral("La bibliothèque de chiffrement ne peut être initialisée."));
}

// The program's own connection to the file being made (its collations build the
// text indexes in the order the program reads them); removes the file when the
// creation did not complete.
class Creation {
public:
    explicit Creation(const QString& path) : path_(path)
    {
        if (QFileInfo::exists(path))
            throw NewDatabaseError(QStringLiteral("Le fichier « %1 » existe déjà : il n'est pas remplacé.").arg(path));
        // NewOnly creates the file or fails, so a file made meanwhile is not taken over.
        QFile file(path);
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            throw NewDatabaseError(QStringLiteral("Le fichier « %1 » ne peut être créé : %2").arg(path, file.errorString()));
        // The empty file is closed before the connection opens it: SQLite takes a zero-length file
        // as a new database.
        file.close();
        created_ = true;
        try {
            conn_.setDataSource(path);
            conn_.open();
        } catch (const db::DbException& e) {
            // A constructor that throws never gets its destructor run, so the file has to be
            // removed here.
            QFile::remove(path);
            created_ = false;
            throw NewDatabaseError(QStringLiteral("Création de la base de données impossible (ouverture) : %1")
                                       .arg(e.error().description));
        }
    }
    // Closes the connection before deleting, so that the engine no longer holds the files. A close
    // error is swallowed because an exception leaving a destructor during unwinding would end the
    // program.
    ~Creation()
    {
        try {
            conn_.close();
        } catch (const db::DbException&) {
        }
        if (created_ && !done_) {
            QFile::remove(path_);
            // SQLite's write-ahead log and its shared-memory index sit beside the database under
            // these suffixes.
            QFile::remove(path_ + QStringLiteral("-wal"));
            QFile::remove(path_ + QStringLiteral("-shm"));
        }
    }

    db::Connection& connection() { return conn_; }

    // `step` goes into the error message only, to tell which script or row failed.
    void exec(const QString& sql, const QString& step, const QList<db::Value>& values = {})
    {
        try {
            conn_.execute(sql, values);
        } catch (const db::DbException& e) {
            throw NewDatabaseError(QStringLiteral("Création de la base de données impossible (%1) : %2")
                                       .arg(step, e.error().description));
        }
    }

    void addOperator(const QString& code, const QString& name, const QString& hash)
    {
        exec(Catalogue::program().command(QStringLiteral("AddFirstOperator")).text, QStringLiteral("opérateur"),
             {db::Value(code), db::Value(name), db::Value(hash)});
    }

    // To be called only after the commit; from then on the destructor keeps the file.
    void finish() { done_ = true; }

private:
    QString path_;
    db::Connection conn_;
    bool created_ = false;
    bool done_ = false;
};

// The lengths are counted in UTF-16 units on the untrimmed text. An empty name passes, since
// create() puts the code in its place.
void checkOperator(const QString& code, const QString& name, const QString& password)
{
    if (code.trimmed().isEmpty())
        throw NewDatabaseError(QStringLiteral("Le code de l'opérateur est obligatoire."));
    if (code.size() > 3)
        throw NewDatabaseError(QStringLiteral("Le code de l'opérateur a au plus 3 caractères."));
    if (name.size() > 50)
        throw NewDatabaseError(QStringLiteral("Le nom de l'opérateur a au plus 50 caractères."));
    if (password.isEmpty())
        throw NewDatabaseError(QStringLiteral("Le premier opérateur doit avoir un mot de passe."));
}

void create(const QString& path, const QString& code, const QString& name, const QString& password,
            bool demo)
{
    // Checking, hashing and loading the scripts come before Creation, so a refusal at this stage
    // leaves no file behind.
    checkOperator(code, name, password);
    const QString hash = hashPassword(password);
    const QString schema = schemaSql(), seed = seedSql();
    const QString extra = demo ? demoSql() : QString();
    Creation c(path);
    {
        // The inner scope ends the transaction before finish(), and on an exception before
        // Creation closes the connection and removes the file.
        db::Transaction tx(c.connection());
        c.exec(schema, QStringLiteral("schema.sql"));
        c.exec(seed, QStringLiteral("seed.sql"));
        c.addOperator(code, name.isEmpty() ? code : name, hash);
        if (demo)
            c.exec(extra, QStringLiteral("demo.sql"));
        tx.commit();
    }
    c.finish();
}

// Prompts go to standard error, keeping standard output for the result. Echo is turned off only
// when input is a terminal; piped input is read as it comes.
std::string readLine(const char* prompt, bool hidden)
{
    std::cerr << prompt << std::flush;
    termios saved{};
    const bool tty = hidden && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool ok = bool(std::getline(std::cin, line));
    if (tty) {
        // Restored before the failure test below, so that an interrupted entry does not leave the
        // terminal without echo. The newline replaces the Enter that was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!ok)
        throw NewDatabaseError(QStringLiteral("Saisie interrompue."));
    // Piped text with CRLF line ends keeps its '\r' after getline.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// An unset variable and an empty one both give an empty string, so callers treat them alike.
QString envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

} // namespace

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray upper = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The length is in UTF-8 bytes, not characters: "é" becomes "É", 2 bytes. The result is a
    // NUL-terminated ASCII string holding its own random salt and cost limits, so hashing one
    // password twice gives two different strings.
    if (crypto_pwhash_str(out, upper.constData(), quint64(upper.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw NewDatabaseError(QStringLiteral("Mémoire insuffisante pour chiffrer le mot de passe."));
    return QString::fromLatin1(out);
}

// The typed text must go through the same upper-casing and UTF-8 conversion as in hashPassword:
// "abc" and "ABC" then match the same hash. Salt and limits are read from the stored string.
bool verifyPassword(const QString& storedHash, const QString& typed)
{
    initSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray upper = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), upper.constData(), quint64(upper.size())) == 0;
}

void createNewDatabase(const QString& path, const QString& code, const QString& name, const QString& password)
{
    create(path, code, name, password, false);
}

void createDemoDatabase(const QString& path, const QString& code, const QString& name, const QString& password)
{
    create(path, code, name, password, true);
}

bool isDatabaseCommand(int argc, char** argv)
{
    return argc > 1 && (std::strcmp(argv[1], "--new-database") == 0 || std::strcmp(argv[1], "--demo-database") == 0);
}

int runNewDatabaseCommand(int argc, char** argv)
{
    if (!isDatabaseCommand(argc, argv) || argc != 3) {
        std::cerr << "Usage : velmoran --new-database FICHIER | --demo-database FICHIER\n";
        return 1;
    }
    const bool demo = std::strcmp(argv[1], "--demo-database") == 0;
    const QString path = QFile::decodeName(argv[2]);
    try {
        // Tested before any question is asked; Creation tests again when it makes the file.
        if (QFileInfo::exists(path))
            throw NewDatabaseError(QStringLiteral("Le fichier « %1 » existe déjà : il n'est pas remplacé.").arg(path));
        QString code = envText("VELMORAN_OPERATOR");
        QString name = envText("VELMORAN_OPERATOR_NAME");
        QString password = envText("VELMORAN_PASSWORD");
        bool printPassword = false;
        if (demo) {
            if (code.isEmpty())
                code = QStringLiteral("ADM");
            if (name.isEmpty())
                name = QStringLiteral("Administrateur");
            if (password.isEmpty()) {
                // No password of the program's own: a fresh one, shown once.
                initSodium();
                // Leaves out i, l, o, 0 and 1, which are easily misread. The array has 31
                // characters plus the NUL, so `sizeof letters - 1` draws indexes 0 to 30.
                static const char letters[] = "abcdefghjkmnpqrstuvwxyz23456789";
                for (int i = 0; i < 10; ++i)
                    password += QLatin1Char(letters[randombytes_uniform(sizeof letters - 1)]);
                printPassword = true;
            }
        } else {
            if (code.isEmpty())
                code = QString::fromStdString(readLine("Code du premier opérateur (3 caractères au plus) : ", false)).trimmed();
            // The environment is read again because `code` is filled by now. A code given there
            // without a name asks nothing, and the code serves as the name.
            if (name.isEmpty() && envText("VELMORAN_OPERATOR").isEmpty())
                name = QString::fromStdString(readLine("Nom de l'opérateur : ", false)).trimmed();
            if (password.isEmpty()) {
                // Unlike the code and the name, the password is not trimmed: its spaces count.
                password = QString::fromStdString(readLine("Mot de passe : ", true));
                const QString again = QString::fromStdString(readLine("Mot de passe (confirmation) : ", true));
                if (again != password)
                    throw NewDatabaseError(QStringLiteral("Les deux mots de passe ne sont pas identiques."));
            }
        }
        if (demo)
            createDemoDatabase(path, code, name, password);
        else
            createNewDatabase(path, code, name, password);
        // Reached only once the file is complete. A password is printed only if it was generated
        // here, never one supplied by the environment.
        std::cout << QStringLiteral("Base de données créée : %1 (opérateur %2)").arg(path, code).toStdString() << '\n';
        if (printPassword)
            std::cout << QStringLiteral("Mot de passe de l'opérateur %1 : %2").arg(code, password).toStdString() << '\n';
        return 0;
    } catch (const DataError& e) {
        std::cerr << e.message().toStdString() << '\n';
    }
    return 1;
}

} // namespace data
