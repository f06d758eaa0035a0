// The calendar as a user keeps it: the searches by text, day and range, the appointment card's checks and
// Annulla, and the iCalendar export read back by a strict parser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "agenda/calendar_rules.h"
#include "agenda_forms_fixture.h"
#include "platform/os/process.h"
#include "accounting/TfrmPromemoriaScadenze.h"
#include "platform/os/text_file.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Drives the calendar's list, appointment card, reminder window and export through simulated
// clicks and typing, then checks the stored rows, the open query or the written file. The fixture
// seeds six entries and leaves the list unfiltered; listed() reads what the current filter lets
// through. Rows inserted by plain SQL need a requery before the forms show them. Scripts for modal
// cards and expected messages are registered before the click that triggers them, because the card
// runs inside that click.
class Calendar : public AgendaFormsTest {
protected:
    Calendar() {
        sql("insert into Personale (Personale, IdPaese, Annullato) values ('Mario Rossi', 'IT', false)");
        // The dates sit on the edges the searches must respect: 5 March and 3 May swap when day
        // and month are confused, 23:30 and 23:59:30 fall in a day's last hour, and 1 April at
        // midnight is the first instant outside March.
        sql("insert into Calendario (Data, Personale, TipologiaCalendario, Cliente, Note, Storico, Conclusa) values "
            "('2026-03-05 09:00:00', 'Mario Rossi', 'Funerale', 'Bianchi', 'chiesa', false, false), "
            "('2026-03-05 23:30:00', 'Anna Neri', 'Visita', 'Verdi', 'sera', false, false), "
            "('2026-05-03 10:00:00', 'Mario Rossi', 'Visita', 'Gialli', 'maggio', false, false), "
            "('2026-03-13 08:00:00', 'Mario Rossi', 'Funerale', 'Neri', 'tredici', false, false), "
            "('2026-03-31 23:59:30', 'Anna Neri', 'Funerale', 'Bruni', 'ultimo', false, false), "
            "('2026-04-01 00:00:00', 'Anna Neri', 'Visita', 'Rosa', 'aprile', false, false)");
        form_DB->TablePersonale.requery();
        form_DB->TableCalendario.requery();
        frmGrigliaCalendario->show();
        click(frmGrigliaCalendario->BitBtn3);
    }
    // The notes of the entries the list shows, by date.
    std::string listed() {
        // Sorting by date here makes the result independent of the order in which the list shows
        // its entries.
        std::vector<std::pair<double, std::string>> v;
        db::Query& q = form_DB->TableCalendario;
        for (q.first(); !q.eof(); q.next())
            v.emplace_back(q.fieldByName("Data").asDateTime().value, q.fieldByName("Note").asString());
        std::sort(v.begin(), v.end());
        std::string out;
        for (const auto& [d, n] : v) out += (out.empty() ? "" : ",") + n;
        return out;
    }
};

TEST_F(Calendar, DaysAndRangesAreReadDayFirstAndTakeTheWholeLastDay) {
    auto& f = *frmGrigliaCalendario;
    struct Case {
        const char* personale;
        const char* tipologia;
        const char* dal;
        const char* al;
        const char* notes;
    };
    // For example, 05/03/2026 must give 5 March and not "maggio" of 3 May. The range 13/03 to
    // 31/03 keeps "ultimo" at 23:59:30 on its last day but leaves out "aprile", half a minute
    // later. An empty box sets no limit, and a quote in a name is searched for as text, so it
    // matches nobody.
    const Case cases[] = {
        {"", "", "05/03/2026", "05/03/2026", "chiesa,sera"},
        {"", "", "03/05/2026", "", "maggio"},
        {"", "", "13/03/2026", "31/03/2026", "tredici,ultimo"},
        {"", "", "01/03/2026", "12/03/2026", "chiesa,sera"},
        {"", "", "", "31/03/2026", "chiesa,sera,tredici,ultimo"},
        {"", "Fun", "13/03/2026", "", "tredici,ultimo"},
        {"Anna", "", "", "", "sera,ultimo,aprile"},
        {"*", "", "01/04/2026", "", "aprile,maggio"},
        {"", "", "31/03/20__", "", "chiesa,sera,tredici,ultimo,aprile,maggio"},  // not typed to its end: ignored
        {"x' or '1'='1", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.personale) + c.tipologia + c.dal + "-" + c.al);
        // The reset keeps the filter of one case from narrowing the next.
        click(f.BitBtn3);
        type(f.Edit1, c.personale);
        type(f.Edit3, c.tipologia);
        f.maskDaData.setText(c.dal);
        f.maskAData.setText(c.al);
        pressKey(f.Edit1, ui::Key::Enter);
        EXPECT_EQ(listed(), c.notes);
    }
    // A day on the month calendar: from its midnight to the next; the range boxes wait for "reset".
    click(f.BitBtn3);
    // A start in 2020 would let all six entries through, so the short lists below show that the
    // chosen day alone decides.
    f.maskDaData.setText("01/01/2020");
    f.MonthCalendar1.userChoose(os::encodeDate(2026, 3, 5));
    EXPECT_EQ(listed(), "chiesa,sera");
    f.MonthCalendar1.userChoose(os::encodeDate(2026, 3, 31));
    EXPECT_EQ(listed(), "ultimo");
    type(f.Edit4, "Bru");
    click(f.BitBtn2);
    // The text joins the day still chosen on the month calendar. The upper bound is the next
    // midnight, excluded, which covers the whole of 31 March without naming its last second.
    EXPECT_EQ(form_DB->TableCalendario.filter(),
              "Cliente like 'Bru*' and Data >= #31/03/2026# and Data < #01/04/2026#");
    click(f.BitBtn3);
    EXPECT_EQ(form_DB->TableCalendario.filter(), "");
    EXPECT_EQ(listed(), "chiesa,sera,tredici,ultimo,aprile,maggio");
}

TEST_F(Calendar, AReminderAfterTheAppointmentIsRefusedBeforeAnythingIsStored) {
    auto& f = *frmGrigliaCalendario;
    // The new card takes its date from the day selected here.
    f.MonthCalendar1.setDate(os::encodeDate(2026, 6, 10));
    onModal<TfrmCalendario>("frmCalendario", [this](TfrmCalendario& c) {
        EXPECT_TRUE(c.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(c.DBEdit1.text(), "10/06/2026");
        type(c.DBEdit2, "11/06/2026");
        c.DBLookupComboBox3.userChoose("Mario Rossi");
        // The reminder of 11 June is later than the appointment of 10 June, so the card must stay
        // open and the count below must still be six.
        backEnd.expectMessage(agenda::MessaggioAvvisoDopoData, ui::IDOK, "Messaggio di errore");
        click(c.ToolBar1.spdIndietro);
        EXPECT_EQ(rows("select count(*) from Calendario"), "6");
        // Ten backspaces remove the ten characters of dd/mm/yyyy before the valid date is typed.
        for (int i = 0; i < 10; ++i) pressKey(c.DBEdit2, ui::Key::Backspace);
        type(c.DBEdit2, "09/06/2026");
        click(c.ToolBar1.spdIndietro);
    });
    click(f.ToolBar1.spdInserisci);
    // Date literals in these statements put the month first: #6/10/2026# is 10 June. Personale_Id
    // > 0 shows that choosing the name also stored its key.
    EXPECT_EQ(rows("select Personale, Personale_Id > 0, Storico, Conclusa from Calendario where Data = #6/10/2026#"),
              "Mario Rossi|1|False|False");
    EXPECT_EQ(rows("select count(*) from Calendario where DataAvviso = #6/9/2026#"), "1");
}

TEST_F(Calendar, AnnullaOnANewAppointmentDropsItAndNoOtherRow) {
    auto& f = *frmGrigliaCalendario;
    // Puts the query on an existing row, which an Annulla that deleted the wrong record could take
    // away.
    form_DB->TableCalendario.last();
    onModal<TfrmCalendario>("frmCalendario", [this](TfrmCalendario& c) {
        type(c.DBEdit3, "da non tenere");
        // Closing without a date is refused, so Annulla is tried on a card that has already failed
        // to save.
        backEnd.expectMessage("Attenzione manca la Data", ui::IDOK, "Messaggio di errore");
        for (int i = 0; i < 10; ++i) pressKey(c.DBEdit1, ui::Key::Backspace);
        click(c.ToolBar1.spdIndietro);
        click(c.ToolBar1.spdAnnulla);
    });
    click(f.ToolBar1.spdInserisci);
    EXPECT_EQ(rows("select count(*) from Calendario"), "6");
    EXPECT_EQ(rows("select count(*) from Calendario where Note = 'da non tenere'"), "0");
    // The open query must agree with the table: no half-entered row may stay behind in it.
    EXPECT_EQ(form_DB->TableCalendario.recordCount(), 6);
}

class CalendarReminder : public AgendaFormsTest {
protected:
    CalendarReminder() : AgendaFormsTest({"frmPromemoriaScadenze"}) {}
};

TEST_F(CalendarReminder, ADoubleClickOnAnAppointmentOpensItsCard) {
    sql("insert into Calendario (Data, Note, Storico, Conclusa) values ('2026-03-05', 'prima', false, false), "
        "('2026-03-06', 'seconda', false, false)");
    form_DB->TableCalendario.requery();
    const std::string id = rows("select Id from Calendario where Note = 'seconda'");
    auto& grid = frmPromemoriaScadenze->StringGrid2;
    // The id goes in the clicked row, in another cell than the one clicked. Since it belongs to
    // "seconda", a card that merely opened on the first record would show "prima".
    grid.setCell(5, 1, id);
    frmPromemoriaScadenze->show();
    onModal<TfrmCalendario>("frmCalendario", [](TfrmCalendario& c) {
        EXPECT_EQ(c.DBEdit3.text(), "seconda");
        EXPECT_FALSE(c.ToolBar1.spdAnnulla.visible());
        click(c.ToolBar1.spdIndietro);
    });
    grid.userDblClickCell(0, 1);
    // The checks in the script run only if the card opens, so this confirms that it did.
    EXPECT_EQ(backEnd.shownForms().back().name, "frmCalendario");
}

// The time zone of Italy for the length of a test.
class RomeTime {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. In this
    // notation CET-1 means one hour ahead of UTC; summer time runs from the last Sunday of March
    // to the last Sunday of October.
    RomeTime() {
        if (const char* tz = std::getenv("TZ")) old_ = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    ~RomeTime() {
        // An unset variable and an empty one are different states, so each is put back as it was.
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST_F(Calendar, TheExportIsReadBackByAStrictParserWithItsHoursAndTexts) {
    RomeTime zone;
    sql("delete from Calendario");
    // The three dates lie on both sides of the clock changes: 10:00 on 28 March is 09:00 UTC,
    // 10:00 on 30 March is 08:00 UTC, and 09:15 on 26 October is 08:15 UTC. The first entry also
    // carries a semicolon, a comma, a line break, a backslash and accents.
    sql("insert into Calendario (Data, Personale, TipologiaCalendario, Cliente, Note, Storico) values "
        "('2026-03-28 10:00:00', 'Niccolò Ferrè', 'Funerale', 'Bianchi; Rossi', 'Portare l''urna\nè pronta, "
        "c:\\archivio', false), "
        "('2026-03-30 10:00:00', '', '', 'Verdi', '', false), ('2026-10-26 09:15:00', '', '', '', '', false)");
    form_DB->TableCalendario.requery();
    const std::string base = archive.folder().string() + "/agenda";
    backEnd.expectSaveDialog(base);
    click(frmGrigliaCalendario->SpeedButton4);
    const std::string ics = base + ".ics";
    ASSERT_TRUE(std::filesystem::exists(ics));
    const std::string script = archive.folder().string() + "/leggi.py";
    const std::string out = archive.folder().string() + "/eventi.txt";
    os::writeTextFile(script,
                      "import sys, icalendar\n"
                      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                      "with open(sys.argv[2], 'w', encoding='utf-8') as f:\n"
                      "    for e in cal.walk('VEVENT'):\n"
                      "        s = e.decoded('DTSTART').strftime('%Y-%m-%d %H:%M %Z')\n"
                      "        f.write(s + ' | ' + str(e.get('SUMMARY', '-')) + '\\n')\n");
    // Debian's interpreter, which holds Debian's parser.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    ASSERT_EQ(os::runAndWait(python, {script, ics, out}), 0) << os::readTextFile(ics);
    // In the list's order, newest first; summer time ends on 25 October.
    EXPECT_EQ(os::readTextFile(out),
              "2026-10-26 08:15 UTC | -\n"
              "2026-03-30 08:00 UTC | Verdi : \n"
              "2026-03-28 09:00 UTC | Niccolò Ferrè - Funerale / Bianchi, Rossi : Portare l'urna\nè pronta, "
              "c:\\archivio\n");
    const std::string text = os::readTextFile(ics);
    // The raw text shows the escaping that the parser undoes: the semicolon between the names has
    // become a comma, commas gain a backslash, the line break is written as \n and the backslash
    // is doubled.
    EXPECT_NE(text.find("SUMMARY;LANGUAGE=it-IT:Niccolò Ferrè - Funerale / Bianchi\\, Rossi : Portare l'urna\\nè "
                        "pronta\\, c:\\\\archivio\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 15), "\n\nEND:VCALENDAR");
}

}  // namespace
