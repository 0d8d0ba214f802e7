// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a folder with reports written by the program's own writer, for the journal's benchmark and
// screenshots: pupils from lists of Ukrainian names, grades spread as in a class, the date and time in
// the short patterns of several locales, a few pupils with a second, later report.
//
// Usage: bench_reports FOLDER COUNT [SEED]
// With COUNT 25 the folder is a class: 25 pupils of distinct names, three with a second report, and
// one file that is not a report.

#include "clock.h"
#include "report.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const char16_t* const Surnames[] = {
    u"Шевченко", u"Коваленко", u"Бондаренко", u"Ткаченко",   u"Кравченко",  u"Олійник",
    u"Шевчук",   u"Поліщук",   u"Мельник",    u"Лисенко",    u"Марченко",   u"Руденко",
    u"Савченко", u"Петренко",  u"Іваненко",   u"Гончаренко", u"Дем’яненко", u"Ґалаґан",
    u"Їжакевич", u"Єременко",  u"Юрченко",    u"Яковенко",   u"Захарчук",   u"Федоренко",
    u"Гнатюк",   u"Костенко",  u"Чорновол",   u"Сидоренко",  u"Павленко",   u"Остапчук",
};
const char16_t* const GivenNames[] = {
    u"Тарас",  u"Олена",    u"Андрій",  u"Марія",   u"Іван",  u"Софія", u"Дмитро",   u"Анна", u"Максим",
    u"Дарина", u"Богдан",   u"Ірина",   u"Ярослав", u"Юлія",  u"Олег",  u"Катерина", u"Ігор", u"Наталія",
    u"Остап",  u"Вікторія", u"Мар’яна", u"Ґордій",  u"Євген", u"Ліна",  u"Назар",
};
const char* const Locales[] = {"uk_UA", "uk_UA", "uk_UA", "ru_RU", "en_US", "en_GB", "de_DE", "pl_PL"};

// More good grades than bad ones, as in a class that read the story.
int gradeFor(QRandomGenerator& random)
{
    static constexpr int Weights[13] = {1, 1, 1, 2, 3, 4, 6, 8, 9, 9, 8, 6, 4};
    int pick = random.bounded(62);
    for (int grade = 0; grade < 13; ++grade)
        if ((pick -= Weights[grade]) < 0)
            return grade;
    return 12;
}

void write(const QDir& folder, const QString& name, const QString& fileName, int correct,
           const QDateTime& moment, const char* locale)
{
    const auto patterns = TClockPatterns::fromLocale(QLocale(QString::fromLatin1(locale)));
    const QString surname = name.section(u' ', 0, 0);
    const QString given = name.section(u' ', 1);
    const TReportFields fields{surname,
                               given,
                               QString::number(correct),
                               QString::number(12 - correct),
                               patterns.dateText(moment.date()),
                               patterns.timeText(moment.time())};
    Report::write(folder.filePath(Report::fileName(fileName)), Report::compose(fields));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_reports FOLDER COUNT [SEED]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(u"."_s))
        return 1;
    const int count = std::atoi(argv[2]);
    QRandomGenerator random(argc > 3 ? quint32(std::atoi(argv[3])) : 18u);
    const QDateTime lesson(QDate(2026, 12, 15), QTime(9, 5, 0));
    const bool aClass = count == 25;

    QStringList used;
    for (int i = 0; i < count; ++i) {
        QString name;
        do {
            name = QString::fromUtf16(Surnames[random.bounded(int(std::size(Surnames)))]) + u' ' +
                   QString::fromUtf16(GivenNames[random.bounded(int(std::size(GivenNames)))]);
            if (!aClass && used.contains(name))
                name += u' ' + QString::number(i);
        } while (used.contains(name));
        used << name;
        const QDateTime moment = lesson.addSecs(i * 37 % 1500 + random.bounded(60));
        write(folder, name, name, gradeFor(random), moment,
              aClass ? "uk_UA" : Locales[i % std::size(Locales)]);
    }
    if (aClass) {
        // Three pupils took the test again later in the lesson, under another file name.
        for (int i : {2, 9, 17})
            write(folder, used[i], used[i] + u" 2"_s, gradeFor(random), lesson.addSecs(1800 + i * 41),
                  "uk_UA");
        QFile notes(folder.filePath(u"нотатки.txt"_s));
        if (notes.open(QIODevice::WriteOnly))
            notes.write("7-A: the test on the story, 15 December\n");
    }
    return 0;
}
