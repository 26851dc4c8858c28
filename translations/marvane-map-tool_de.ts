<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>App</name>
    <message>
        <source>%1 %2 (build %3)</source>
        <extracomment>The program&apos;s name, its version and its build number.</extracomment>
        <translation>%1 %2 (Build %3)</translation>
    </message>
</context>
<context>
    <name>CaptionEdit</name>
    <message>
        <source>Caption</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Caption:</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>a JPEG file</source>
        <translation>eine JPEG-Datei</translation>
    </message>
    <message>
        <source>a PDF file</source>
        <translation>eine PDF-Datei</translation>
    </message>
    <message>
        <source>a PNG file</source>
        <translation>eine PNG-Datei</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>--halo goes with --export-jpeg</source>
        <translation>--halo gehört zu --export-jpeg</translation>
    </message>
    <message>
        <source>--with-line goes with --export-jpeg</source>
        <translation>--with-line gehört zu --export-jpeg</translation>
    </message>
    <message>
        <source>--sections goes with --export-setup</source>
        <translation>--sections gehört zu --export-setup</translation>
    </message>
    <message>
        <source>--sections takes a number from 1 to %1</source>
        <translation>--sections erwartet eine Zahl von 1 bis %1</translation>
    </message>
    <message>
        <source>one map file at a time</source>
        <translation>nur eine Kartendatei auf einmal</translation>
    </message>
    <message>
        <source>%1 takes nothing more</source>
        <translation>%1 erwartet keine weiteren Angaben</translation>
    </message>
    <message>
        <source>%1 takes a map file</source>
        <translation>%1 erwartet eine Kartendatei</translation>
    </message>
    <message>
        <source>%1 takes a map file and %2</source>
        <extracomment>%2 is what the export writes: &quot;a JPEG file&quot;, &quot;a PDF file&quot; or &quot;a PNG file&quot;.</extracomment>
        <translation>%1 erwartet eine Kartendatei und %2</translation>
    </message>
    <message>
        <source>writes the map as File &gt; Export to JPG does, without a window
or a display; the exit status is 0 when OUT was written, 1
when the map could not be read or OUT not written (OUT is
then left as it was), 2 for wrong arguments, 130 when Ctrl+C
stopped it (nothing is then written).</source>
        <translation>schreibt die Karte wie Datei &gt; Als JPG exportieren, ohne Fenster
und ohne Bildschirm; der Rückgabewert ist 0, wenn OUT geschrieben
wurde, 1, wenn die Karte nicht gelesen oder OUT nicht geschrieben
werden konnte (OUT bleibt dann, wie es war), 2 bei falschen
Argumenten, 130, wenn Strg+C den Export abgebrochen hat (dann
wird nichts geschrieben).</translation>
    </message>
    <message>
        <source>writes the map&apos;s course sheet as File &gt; Export Sheet does, as
a PDF, with the sheet settings saved in the map; the exit
status is that of --export-jpeg.</source>
        <translation>schreibt das Parcoursblatt der Karte wie Datei &gt; Parcoursblatt
exportieren als PDF, mit den in der Karte gespeicherten
Blatteinstellungen; der Rückgabewert ist der von --export-jpeg.</translation>
    </message>
    <message>
        <source>with --export-jpeg: captions with a thin white outline, as
File &gt; Export Options &gt; Captions with halo draws them.</source>
        <translation>zu --export-jpeg: Beschriftungen mit dünnem weißem Rand, wie
Datei &gt; Exportoptionen &gt; Beschriftungen mit Rand sie zeichnet.</translation>
    </message>
    <message>
        <source>with --export-jpeg: the map&apos;s driving line, as File &gt; Export
Options &gt; Include driving line draws it.</source>
        <translation>zu --export-jpeg: die Fahrlinie der Karte, wie Datei &gt;
Exportoptionen &gt; Fahrlinie einschließen sie zeichnet.</translation>
    </message>
    <message>
        <source>the same as a PNG picture.</source>
        <translation>dasselbe als PNG-Bild.</translation>
    </message>
    <message>
        <source>writes the setup sheets as File &gt; Export Setup Sheets does: a
page of the whole course with pylon numbers, then one page for
each section along the driving line (--sections N, 4 at first).</source>
        <translation>schreibt die Aufbaublätter wie Datei &gt; Aufbaublätter exportieren:
eine Seite mit dem ganzen Parcours und den Pylonennummern, dann
eine Seite für jeden Abschnitt entlang der Fahrlinie
(--sections N, anfangs 4).</translation>
    </message>
    <message>
        <source>prints the length, the estimated run time and the top speed
of the map&apos;s driving line, one a line, in the unit of its
scale; exit status 1 when it has no line or no scale.</source>
        <translation>gibt die Länge, die geschätzte Laufzeit und die
Höchstgeschwindigkeit der Fahrlinie der Karte aus, je eine Zeile,
in der Einheit ihres Maßstabs; Rückgabewert 1, wenn die Karte
keine Fahrlinie oder keinen Maßstab hat.</translation>
    </message>
    <message>
        <source>prints what the course breaks of the club-autocross rules, one
line each (&quot;slalom spacing 41.2 ft &lt; 45 ft at cones 12, 13&quot;); exit
status 0 when nothing, 3 when something, 1 when the map has no
line or no scale.</source>
        <translation>gibt aus, gegen welche Club-Autocross-Regeln der Parcours
verstößt, je eine Zeile („Slalomabstand 41.2 ft &lt; 45 ft bei den
Pylonen 12, 13“); Rückgabewert 0, wenn gegen keine, 3, wenn gegen
eine verstoßen wird, 1, wenn die Karte keine Fahrlinie oder keinen
Maßstab hat.</translation>
    </message>
    <message>
        <source>shows this text.</source>
        <translation>zeigt diesen Text.</translation>
    </message>
    <message>
        <source>shows the program&apos;s name and version.</source>
        <translation>zeigt den Namen und die Version des Programms.</translation>
    </message>
    <message>
        <source>every argument after it is a file name, even one that starts
with &apos;-&apos;.</source>
        <translation>jedes Argument danach ist ein Dateiname, auch eines, das mit
&apos;-&apos; beginnt.</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <extracomment>The first line of --help and of a wrong call&apos;s message; %1 is the program with its options.</extracomment>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>With no options, shows the map editor, with MAP.mv_map open when one is given.</source>
        <translation>Ohne Optionen zeigt es den Karteneditor, mit MAP.mv_map geöffnet, wenn eine angegeben ist.</translation>
    </message>
    <message>
        <source>Writes the exports of marvane-map-tool, the map editor, and opens no window.</source>
        <translation>Schreibt die Exporte von marvane-map-tool, dem Karteneditor, und öffnet kein Fenster.</translation>
    </message>
    <message>
        <source>nothing to export</source>
        <translation>nichts zu exportieren</translation>
    </message>
    <message>
        <source>%1 opens in marvane-map-tool, this program shows no window</source>
        <translation>%1 wird in marvane-map-tool geöffnet, dieses Programm zeigt kein Fenster</translation>
    </message>
    <message>
        <source>%1: The map file could not be opened. %2</source>
        <translation>%1: Die Kartendatei konnte nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>%1: The course cannot be checked. %2</source>
        <translation>%1: Der Parcours kann nicht geprüft werden. %2</translation>
    </message>
    <message>
        <source>%1: There is no background image in this Map File.</source>
        <translation>%1: Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>%1: The export was stopped; no file was written.</source>
        <translation>%1: Der Export wurde abgebrochen; es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>%1: Unable to export the setup sheets. %2</source>
        <translation>%1: Die Aufbaublätter konnten nicht exportiert werden. %2</translation>
    </message>
    <message>
        <source>%1: Unable to export the course sheet. %2</source>
        <translation>%1: Das Parcoursblatt konnte nicht exportiert werden. %2</translation>
    </message>
    <message>
        <source>%1: Unable to export the map picture. %2</source>
        <translation>%1: Das Kartenbild konnte nicht exportiert werden. %2</translation>
    </message>
    <message>
        <source>an HTML file</source>
        <translation>eine HTML-Datei</translation>
    </message>
    <message>
        <source>writes the course as one web page, as File &gt; Export Web Page
does: the site, the objects, the legend and the rest in a
single HTML file that needs nothing else; the exit status is
that of --export-jpeg.</source>
        <translation>schreibt den Parcours als eine Webseite, wie Datei &gt; Webseite
exportieren: das Gelände, die Objekte, die Legende und alles
Weitere in einer HTML-Datei, die sonst nichts braucht; der
Exit-Status ist der von --export-jpeg.</translation>
    </message>
    <message>
        <source>%1: Unable to export the web page. %2</source>
        <translation>%1: Die Webseite konnte nicht exportiert werden. %2</translation>
    </message>
</context>
<context>
    <name>ConeCount</name>
    <message>
        <source>Orange cones</source>
        <translation>Orange Pylonen</translation>
    </message>
    <message>
        <source>Green cones</source>
        <translation>Grüne Pylonen</translation>
    </message>
    <message>
        <source>Orange pointers</source>
        <translation>Orange Zeigerpylonen</translation>
    </message>
    <message>
        <source>Green pointers</source>
        <translation>Grüne Zeigerpylonen</translation>
    </message>
    <message>
        <source>Left arrows</source>
        <translation>Pfeile links</translation>
    </message>
    <message>
        <source>Right arrows</source>
        <translation>Pfeile rechts</translation>
    </message>
    <message>
        <source>Straight arrows</source>
        <translation>Pfeile geradeaus</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A line of Edit &gt; Copy Cone Count: a kind and how many of it the map holds, &quot;Orange cones: 12&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <extracomment>The last line of Edit &gt; Copy Cone Count: how many cones and arrows the map holds.</extracomment>
        <translation>Gesamt: %1</translation>
    </message>
</context>
<context>
    <name>CourseCheck</name>
    <message>
        <source>hazard %1</source>
        <extracomment>A hazard without a name, in the course check&apos;s texts: &quot;hazard 2&quot;.</extracomment>
        <translation>Gefahrenstelle %1</translation>
    </message>
    <message>
        <source>hazard clearance %1 &lt; %2 from %3 at %4 from the start</source>
        <extracomment>%1 is the line&apos;s distance from the hazard, %2 the least allowed, %3 the hazard&apos;s name, %4 how far along the driving line.</extracomment>
        <translation>Abstand %1 &lt; %2 zu %3 bei %4 ab Start</translation>
    </message>
    <message>
        <source>hazard clearance %1 &lt; %2 from %3 at cone %4</source>
        <extracomment>%1 is the cone&apos;s distance from the hazard, %2 the least allowed, %3 the hazard&apos;s name, %4 the cone&apos;s pylon number.</extracomment>
        <translation>Abstand %1 &lt; %2 zu %3 bei Pylone %4</translation>
    </message>
    <message>
        <source>station distance %1 &gt; %2 at cone %3</source>
        <extracomment>%1 is the distance to the nearest worker station, %2 the most allowed, %3 the cone&apos;s pylon number.</extracomment>
        <translation>Abstand zum Streckenposten %1 &gt; %2 bei Pylone %3</translation>
    </message>
    <message>
        <source>slow-down zone of %1 after the finish reaches %2 at %3</source>
        <extracomment>%1 is the zone&apos;s length, %2 the name of the paddock or spectators&apos; area, %3 how far after the finish.</extracomment>
        <translation>Auslaufzone von %1 nach dem Ziel erreicht %2 bei %3</translation>
    </message>
    <message>
        <source>The map has no driving line.</source>
        <translation>Die Karte hat keine Fahrlinie.</translation>
    </message>
    <message>
        <source>course width %1 &lt; %2 at cones %3, %4</source>
        <extracomment>%1 is the width of a gate, %2 the least allowed, %3 and %4 the pylon numbers of its cones.</extracomment>
        <translation>Fahrbahnbreite %1 &lt; %2 bei Pylonen %3, %4</translation>
    </message>
    <message>
        <source>slalom spacing %1 &lt; %2 at cones %3, %4</source>
        <extracomment>%1 is the distance between two cones of a slalom, %2 the least allowed, %3 and %4 their pylon numbers.</extracomment>
        <translation>Slalomabstand %1 &lt; %2 bei Pylonen %3, %4</translation>
    </message>
    <message>
        <source>straight of %1 &gt; %2 into a turn of radius %3 &lt; %4 at %5 from the start</source>
        <extracomment>%1 is the straight&apos;s length, %2 the longest allowed, %3 the radius of the turn after it, %4 the tightest allowed, %5 how far along the line.</extracomment>
        <translation>Gerade von %1 &gt; %2 vor einer Kurve mit Radius %3 &lt; %4 bei %5 ab Start</translation>
    </message>
    <message>
        <source>top speed %1 %2 &gt; %3 at %4 from the start</source>
        <extracomment>%1 %2 is the top speed and its unit, %3 the most allowed, %4 how far along the driving line.</extracomment>
        <translation>Höchstgeschwindigkeit %1 %2 &gt; %3 bei %4 ab Start</translation>
    </message>
    <message>
        <source>run time %1 s %2 %3 s</source>
        <extracomment>%1 is the estimated run time, %2 &quot;&lt;&quot; or &quot;&gt;&quot;, %3 the least or most allowed.</extracomment>
        <translation>Laufzeit %1 s %2 %3 s</translation>
    </message>
</context>
<context>
    <name>CourseCommands</name>
    <message>
        <source>Moved: %1</source>
        <extracomment>How far a dragged object has moved, in the status bar: &quot;Moved: 2.40 m&quot;.</extracomment>
        <translation>Verschoben: %1</translation>
    </message>
    <message>
        <source>Total %1</source>
        <extracomment>The number of all cones and arrows, at the end of the status bar&apos;s count.</extracomment>
        <translation>Gesamt %1</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <extracomment>The pointer&apos;s place on the site: &quot;x 12.50 m, y 3.00 m&quot;.</extracomment>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>Driving Line: click the waypoints from the start to the finish; double-click or Esc ends</source>
        <translation>Fahrlinie: Klicken Sie die Wegpunkte vom Start bis zum Ziel an; Doppelklick oder Esc beendet</translation>
    </message>
    <message>
        <source>Line %1 · about %2 · top %3</source>
        <extracomment>The driving line in the status bar: its length, the estimated run time, the top speed.</extracomment>
        <translation>Linie %1 · ca. %2 · max. %3</translation>
    </message>
    <message>
        <source>Set Scale: drag along something of known length on the site; Esc ends</source>
        <translation>Maßstab festlegen: Ziehen Sie eine Linie über eine Strecke bekannter Länge im Gelände; Esc beendet</translation>
    </message>
    <message>
        <source>The line is %1 pixels long on the site picture. How long is it on the ground?</source>
        <translation>Die Linie ist im Geländebild %1 Pixel lang. Wie lang ist sie vor Ort?</translation>
    </message>
    <message>
        <source>That length gives no scale the program can use.</source>
        <translation>Aus dieser Länge ergibt sich kein Maßstab, den das Programm verwenden kann.</translation>
    </message>
    <message>
        <source>Set Scale</source>
        <extracomment>The undo step of Tools &gt; Set Scale, as Edit &gt; Undo names it.</extracomment>
        <translation>Maßstab festlegen</translation>
    </message>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>Course map</source>
        <translation>Parcourskarte</translation>
    </message>
    <message>
        <source>Unable to print the course sheet. The printer could not be reached.</source>
        <translation>Das Parcoursblatt konnte nicht gedruckt werden. Der Drucker war nicht erreichbar.</translation>
    </message>
    <message>
        <source>Unable to export the setup sheets. %1</source>
        <extracomment>%1 is the cause, a sentence of its own.</extracomment>
        <translation>Die Aufbaublätter konnten nicht exportiert werden. %1</translation>
    </message>
    <message>
        <source>Export Setup Sheets</source>
        <translation>Aufbaublätter exportieren</translation>
    </message>
    <message>
        <source>Sections along the driving line:</source>
        <translation>Abschnitte entlang der Fahrlinie:</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>%1-setup.pdf</source>
        <extracomment>The file name proposed for the setup sheets; %1 is the map&apos;s name.</extracomment>
        <translation>%1-Aufbau.pdf</translation>
    </message>
    <message>
        <source>Exporting the setup sheets...</source>
        <translation>Die Aufbaublätter werden exportiert...</translation>
    </message>
    <message>
        <source>PDF document (*.pdf);;PNG picture (*.png)</source>
        <translation>PDF-Dokument (*.pdf);;PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>Exporting the course sheet...</source>
        <translation>Das Parcoursblatt wird exportiert...</translation>
    </message>
    <message>
        <source>Unable to export the course sheet. %1</source>
        <extracomment>%1 is the cause, a sentence of its own.</extracomment>
        <translation>Das Parcoursblatt konnte nicht exportiert werden. %1</translation>
    </message>
    <message>
        <source>Web page (*.html *.htm)</source>
        <translation>Webseite (*.html *.htm)</translation>
    </message>
    <message>
        <source>Unable to export the web page. %1</source>
        <extracomment>%1 is the cause, a sentence of its own.</extracomment>
        <translation>Die Webseite konnte nicht exportiert werden. %1</translation>
    </message>
</context>
<context>
    <name>CourseFile</name>
    <message>
        <source>Its driving line is damaged: the &quot;course&quot; member holds something that is not a list of points.</source>
        <translation>Ihre Fahrlinie ist beschädigt: Der Eintrag &quot;course&quot; enthält etwas, das keine Liste von Punkten ist.</translation>
    </message>
    <message>
        <source>Its course rules are damaged: the &quot;course&quot; member holds a rule whose value is not a number in its range or a switch.</source>
        <translation>Ihre Parcoursregeln sind beschädigt: Der Eintrag &quot;course&quot; enthält eine Regel, deren Wert weder eine Zahl in ihrem Bereich noch ein Schalter ist.</translation>
    </message>
    <message>
        <source>Its site features are damaged: the &quot;course&quot; member holds a hazard, worker station, timing equipment or timing cable that is not a list of places, names and numbers as the program writes them.</source>
        <translation>Ihre Geländemerkmale sind beschädigt: Eine Gefahrenstelle, ein Streckenposten, ein Zeitnahmegerät oder das Zeitnahmekabel im Eintrag &quot;course&quot; ist keine Liste von Orten, Namen und Zahlen, wie das Programm sie schreibt.</translation>
    </message>
    <message>
        <source>Its vehicle is damaged: the &quot;course&quot; member holds a grip, acceleration, braking or start interval that is not a number in its range.</source>
        <translation>Ihr Fahrzeug ist beschädigt: Der Eintrag &quot;course&quot; enthält einen Wert für Haftung, Beschleunigung, Bremsen oder Startabstand, der keine Zahl in seinem Bereich ist.</translation>
    </message>
</context>
<context>
    <name>CoursePanel</name>
    <message>
        <source>Course</source>
        <extracomment>The title of the Course panel.</extracomment>
        <translation>Parcours</translation>
    </message>
    <message>
        <source>View &gt; Speed Colours colours the line by speed; the pointer on the line tells the speed and time there in the status bar.</source>
        <translation>Ansicht &gt; Geschwindigkeitsfarben färbt die Linie nach der Geschwindigkeit; steht der Mauszeiger auf der Linie, zeigt die Statusleiste Geschwindigkeit und Zeit an dieser Stelle.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Course check&lt;/b&gt;</source>
        <translation>&lt;b&gt;Parcoursprüfung&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Vehicle...</source>
        <translation>Fahrzeug...</translation>
    </message>
    <message>
        <source>Rules...</source>
        <translation>Regeln...</translation>
    </message>
    <message>
        <source>The map has no driving line: draw one with Tools &gt; Driving Line.</source>
        <translation>Die Karte hat keine Fahrlinie: Zeichnen Sie eine mit Werkzeuge &gt; Fahrlinie.</translation>
    </message>
    <message>
        <source>%1:</source>
        <extracomment>A figure&apos;s name before its value in the Course panel: &quot;Length:&quot;.</extracomment>
        <translation>%1:</translation>
    </message>
    <message>
        <source>The vehicle&apos;s values are out of range: grip and braking from 0.1 to 5 g, acceleration from 0.1 to 50 m/s², start interval from 1 to 3600 s.</source>
        <translation>Die Werte des Fahrzeugs liegen außerhalb des zulässigen Bereichs: Haftung und Bremsen von 0,1 bis 5 g, Beschleunigung von 0,1 bis 50 m/s², Startabstand von 1 bis 3600 s.</translation>
    </message>
    <message>
        <source>The course keeps every rule.</source>
        <translation>Der Parcours hält alle Regeln ein.</translation>
    </message>
    <message>
        <source>Gates and slaloms</source>
        <translation>Tore und Slaloms</translation>
    </message>
    <message>
        <source>cones within</source>
        <translation>Pylonen innerhalb von</translation>
    </message>
    <message>
        <source>Course width at gates</source>
        <translation>Fahrbahnbreite an Toren</translation>
    </message>
    <message>
        <source>at least</source>
        <translation>mindestens</translation>
    </message>
    <message>
        <source>Slalom spacing</source>
        <translation>Slalomabstand</translation>
    </message>
    <message>
        <source>No long straight into a tight turn</source>
        <translation>Keine lange Gerade vor einer engen Kurve</translation>
    </message>
    <message>
        <source>straight over</source>
        <translation>Gerade über</translation>
    </message>
    <message>
        <source>turn radius under</source>
        <translation>Kurvenradius unter</translation>
    </message>
    <message>
        <source>Top speed</source>
        <translation>Höchstgeschwindigkeit</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>höchstens</translation>
    </message>
    <message>
        <source>Run time</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>from</source>
        <extracomment>The run time&apos;s range in the Course Rules dialog: &quot;from 30 s to 90 s&quot;.</extracomment>
        <translation>von</translation>
    </message>
    <message>
        <source>to</source>
        <extracomment>The run time&apos;s range in the Course Rules dialog: &quot;from 30 s to 90 s&quot;.</extracomment>
        <translation>bis</translation>
    </message>
    <message>
        <source>Clear of solid hazards</source>
        <translation>Abstand zu festen Hindernissen</translation>
    </message>
    <message>
        <source>Every cone near a worker station</source>
        <translation>Jede Pylone nahe einem Streckenposten</translation>
    </message>
    <message>
        <source>within</source>
        <translation>innerhalb von</translation>
    </message>
    <message>
        <source>Slow-down zone clear of paddock and spectators</source>
        <translation>Auslaufzone frei von Fahrerlager und Zuschauern</translation>
    </message>
    <message>
        <source>after the finish</source>
        <translation>nach dem Ziel</translation>
    </message>
    <message>
        <source>The rules make no sense: every value must be more than 0, and the run time&apos;s range from its least to its most.</source>
        <translation>Die Regeln ergeben keinen Sinn: Jeder Wert muss größer als 0 sein, und der Bereich der Laufzeit muss vom kleinsten zum größten Wert reichen.</translation>
    </message>
    <message>
        <source>Line at %1: %2, %3 s</source>
        <extracomment>The driving line under the pointer: how far along it, the speed and the time there.</extracomment>
        <translation>Linie bei %1: %2, %3 s</translation>
    </message>
</context>
<context>
    <name>CourseSheet</name>
    <message>
        <source>start lights</source>
        <translation>Startlichtschranke</translation>
    </message>
    <message>
        <source>finish lights</source>
        <translation>Ziellichtschranke</translation>
    </message>
    <message>
        <source>timing trailer</source>
        <translation>Zeitnahmewagen</translation>
    </message>
    <message>
        <source>N</source>
        <extracomment>The letter by the course sheet&apos;s north arrow: the initial of North.</extracomment>
        <translation>N</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A legend line of the course sheet: a kind and how many of it there are, &quot;Orange cones: 12&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <extracomment>The legend&apos;s count of all cones and arrows.</extracomment>
        <translation>Gesamt: %1</translation>
    </message>
    <message>
        <source>Driving line (dashed)</source>
        <translation>Fahrlinie (gestrichelt)</translation>
    </message>
    <message>
        <source>Driving line (dashed): %1, about %2 s, top %3</source>
        <extracomment>The legend&apos;s line of the driving line: its length, the estimated run time in seconds and the top speed.</extracomment>
        <translation>Fahrlinie (gestrichelt): %1, ca. %2 s, max. %3</translation>
    </message>
    <message>
        <source>Hazards: %1</source>
        <translation>Gefahrenstellen: %1</translation>
    </message>
    <message>
        <source>Worker stations: %1</source>
        <translation>Streckenposten: %1</translation>
    </message>
    <message>
        <source>Timing: %1</source>
        <extracomment>The legend&apos;s line of the timing equipment: &quot;Timing: start lights, finish lights&quot;.</extracomment>
        <translation>Zeitnahme: %1</translation>
    </message>
    <message>
        <source>Timing cable: %1</source>
        <translation>Zeitnahmekabel: %1</translation>
    </message>
    <message>
        <source>Scale 1:%1</source>
        <extracomment>The scale of the sheet on paper: &quot;Scale 1:1000&quot;.</extracomment>
        <translation>Maßstab 1:%1</translation>
    </message>
    <message>
        <source>No scale set</source>
        <translation>Kein Maßstab festgelegt</translation>
    </message>
    <message>
        <source>The PDF could not be made.</source>
        <translation>Das PDF konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The map has no driving line.</source>
        <translation>Die Karte hat keine Fahrlinie.</translation>
    </message>
    <message>
        <source>Setup: the whole course, %1, %2</source>
        <extracomment>The heading of the first setup sheet: &quot;Setup: the whole course, 4 sections, 62 cones&quot;.</extracomment>
        <translation>Aufbau: der ganze Parcours, %1, %2</translation>
    </message>
    <message>
        <source>%1 section</source>
        <translation>%1 Abschnitt</translation>
    </message>
    <message>
        <source>%1 sections</source>
        <translation>%1 Abschnitte</translation>
    </message>
    <message>
        <source>%1 cone</source>
        <translation>%1 Pylone</translation>
    </message>
    <message>
        <source>%1 cones</source>
        <translation>%1 Pylonen</translation>
    </message>
    <message>
        <source>Section %1 of %2: cones %3 to %4</source>
        <translation>Abschnitt %1 von %2: Pylonen %3 bis %4</translation>
    </message>
    <message>
        <source>Section %1 of %2: no cones</source>
        <translation>Abschnitt %1 von %2: keine Pylonen</translation>
    </message>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>There is not enough memory to draw the sheet.</source>
        <translation>Es ist nicht genug Speicher frei, um das Blatt zu zeichnen.</translation>
    </message>
</context>
<context>
    <name>DrivingLine</name>
    <message>
        <source>The map has no driving line.</source>
        <translation>Die Karte hat keine Fahrlinie.</translation>
    </message>
    <message>
        <source>The driving line needs at least two waypoints.</source>
        <translation>Die Fahrlinie braucht mindestens zwei Wegpunkte.</translation>
    </message>
    <message>
        <source>The map has no scale: set one with Tools &gt; Set Scale to estimate.</source>
        <translation>Die Karte hat keinen Maßstab: Legen Sie für die Schätzung einen mit Werkzeuge &gt; Maßstab festlegen fest.</translation>
    </message>
    <message>
        <source>The driving line&apos;s waypoints all lie on one spot.</source>
        <translation>Alle Wegpunkte der Fahrlinie liegen an derselben Stelle.</translation>
    </message>
    <message>
        <source>Length: %1</source>
        <extracomment>The driving line&apos;s length; keep the &quot;: &quot; before the figure.</extracomment>
        <translation>Länge: %1</translation>
    </message>
    <message>
        <source>Estimated run time: %1 s</source>
        <extracomment>The estimated run time in seconds; keep the &quot;: &quot; before the figure.</extracomment>
        <translation>Geschätzte Laufzeit: %1 s</translation>
    </message>
    <message>
        <source>Top speed: %1</source>
        <extracomment>The run&apos;s top speed with its unit; keep the &quot;: &quot; before the figure.</extracomment>
        <translation>Höchstgeschwindigkeit: %1</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Estimated run time</source>
        <translation>Geschätzte Laufzeit</translation>
    </message>
    <message>
        <source>%1, %2 from the start</source>
        <extracomment>A speed of the run and how far along the driving line it is reached.</extracomment>
        <translation>%1, %2 ab Start</translation>
    </message>
    <message>
        <source>Top speed</source>
        <translation>Höchstgeschwindigkeit</translation>
    </message>
    <message>
        <source>Slowest corner</source>
        <translation>Langsamste Kurve</translation>
    </message>
    <message>
        <source>none</source>
        <comment>slowest corner</comment>
        <translation>keine</translation>
    </message>
    <message>
        <source>Start interval</source>
        <translation>Startabstand</translation>
    </message>
    <message>
        <source>Cars on course at once</source>
        <translation>Fahrzeuge gleichzeitig auf der Strecke</translation>
    </message>
    <message>
        <source>Runs per hour</source>
        <translation>Läufe pro Stunde</translation>
    </message>
</context>
<context>
    <name>FeatureDrawing</name>
    <message>
        <source>S</source>
        <extracomment>The letter on the start lights&apos; mark on the map: the initial of Start.</extracomment>
        <translation>S</translation>
    </message>
    <message>
        <source>F</source>
        <extracomment>The letter on the finish lights&apos; mark on the map: the initial of Finish.</extracomment>
        <translation>Z</translation>
    </message>
    <message>
        <source>T</source>
        <extracomment>The letter on the timing trailer&apos;s mark on the map: the initial of Trailer.</extracomment>
        <translation>W</translation>
    </message>
    <message>
        <source>Cable %1</source>
        <extracomment>The timing cable&apos;s label on the map, with its length: &quot;Cable 42.00 m&quot;.</extracomment>
        <translation>Kabel %1</translation>
    </message>
</context>
<context>
    <name>FeatureTool</name>
    <message>
        <source>Hazard</source>
        <translation>Gefahrenstelle</translation>
    </message>
    <message>
        <source>Worker Station</source>
        <translation>Streckenposten</translation>
    </message>
    <message>
        <source>Start Lights</source>
        <translation>Startlichtschranke</translation>
    </message>
    <message>
        <source>Finish Lights</source>
        <translation>Ziellichtschranke</translation>
    </message>
    <message>
        <source>Timing Trailer</source>
        <translation>Zeitnahmewagen</translation>
    </message>
    <message>
        <source>Timing Cable</source>
        <translation>Zeitnahmekabel</translation>
    </message>
    <message>
        <source>Hazard: radius %1</source>
        <translation>Gefahrenstelle: Radius %1</translation>
    </message>
    <message>
        <source>Hazard Point: press at its middle and drag out its radius; right-click takes a feature away; Esc ends</source>
        <translation>Gefahrenpunkt: Drücken Sie die Maustaste in der Mitte und ziehen Sie den Radius auf; Rechtsklick entfernt ein Geländemerkmal; Esc beendet</translation>
    </message>
    <message>
        <source>Hazard Line</source>
        <translation>Gefahrenlinie</translation>
    </message>
    <message>
        <source>Hazard Area</source>
        <translation>Gefahrenfläche</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n corners, %2; double-click finishes it</source>
        <extracomment>%1 is Hazard Line or Hazard Area, %n the corners clicked, %2 the length.</extracomment>
        <translation>
            <numerusform>%1: %n Ecke, %2; Doppelklick schließt ab</numerusform>
            <numerusform>%1: %n Ecken, %2; Doppelklick schließt ab</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: click its corners, double-click finishes it; right-click takes a feature away; Esc ends</source>
        <extracomment>%1 is Hazard Line or Hazard Area.</extracomment>
        <translation>%1: Klicken Sie die Ecken an, Doppelklick schließt ab; Rechtsklick entfernt ein Geländemerkmal; Esc beendet</translation>
    </message>
    <message>
        <source>Timing cable: %1; click to lay it on, right-click takes a point away</source>
        <extracomment>%1 is the cable&apos;s length with its unit.</extracomment>
        <translation>Zeitnahmekabel: %1; Klicken Sie, um es weiterzuverlegen, Rechtsklick entfernt einen Punkt</translation>
    </message>
    <message>
        <source>Timing Cable: click its route from the timing trailer on; Esc ends</source>
        <translation>Zeitnahmekabel: Klicken Sie seinen Verlauf vom Zeitnahmewagen aus an; Esc beendet</translation>
    </message>
    <message>
        <source>%1: click to place one; drag one to move it, right-click takes it away; Esc ends</source>
        <extracomment>%1 is Worker Station, Start Lights, Finish Lights or Timing Trailer.</extracomment>
        <translation>%1: Klicken Sie zum Platzieren; Ziehen verschiebt, Rechtsklick entfernt; Esc beendet</translation>
    </message>
    <message>
        <source>Hazard %1</source>
        <extracomment>The name proposed for a new hazard; %1 is its number.</extracomment>
        <translation>Gefahrenstelle %1</translation>
    </message>
    <message>
        <source>Remove Feature</source>
        <translation>Geländemerkmal entfernen</translation>
    </message>
    <message>
        <source>Move Feature</source>
        <translation>Geländemerkmal verschieben</translation>
    </message>
</context>
<context>
    <name>FileTypeGroup1</name>
    <message>
        <source>Marvane maps</source>
        <extracomment>The map files&apos; entry in the Open and Save dialogs&apos; file types: &quot;Marvane maps (*.mv_map)&quot;.</extracomment>
        <translation>Marvane-Karten</translation>
    </message>
    <message>
        <source>Pictures</source>
        <extracomment>JPEG and PNG files together, in the Background Image dialog&apos;s file types.</extracomment>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>PNG pictures</source>
        <translation>PNG-Bilder</translation>
    </message>
    <message>
        <source>JPEG pictures</source>
        <translation>JPEG-Bilder</translation>
    </message>
</context>
<context>
    <name>JpegBands</name>
    <message>
        <source>The disk may be full.</source>
        <translation>Der Datenträger ist möglicherweise voll.</translation>
    </message>
</context>
<context>
    <name>MainMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Map...</source>
        <translation>&amp;Neue Karte...</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Keep Site Picture &amp;Compressed</source>
        <translation>Geländebild &amp;komprimiert speichern</translation>
    </message>
    <message>
        <source>Background &amp;Image...</source>
        <translation>&amp;Hintergrundbild...</translation>
    </message>
    <message>
        <source>Export to &amp;JPG...</source>
        <translation>Als &amp;JPG exportieren...</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Export Set&amp;up Sheets...</source>
        <translation>&amp;Aufbaublätter exportieren...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Duplicat&amp;e</source>
        <translation>&amp;Duplizieren</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>A&amp;nordnen</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>&amp;Links ausrichten</translation>
    </message>
    <message>
        <source>Align &amp;Centre</source>
        <translation>Horizontal &amp;zentrieren</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>&amp;Rechts ausrichten</translation>
    </message>
    <message>
        <source>Align &amp;Top</source>
        <translation>&amp;Oben ausrichten</translation>
    </message>
    <message>
        <source>Align &amp;Middle</source>
        <translation>&amp;Vertikal zentrieren</translation>
    </message>
    <message>
        <source>Align &amp;Bottom</source>
        <translation>&amp;Unten ausrichten</translation>
    </message>
    <message>
        <source>Distribute &amp;Horizontally</source>
        <translation>&amp;Horizontal verteilen</translation>
    </message>
    <message>
        <source>Distribute &amp;Vertically</source>
        <translation>V&amp;ertikal verteilen</translation>
    </message>
    <message>
        <source>Distribute Along Li&amp;ne</source>
        <translation>Entlang einer Li&amp;nie verteilen</translation>
    </message>
    <message>
        <source>Make &amp;Slalom...</source>
        <translation>&amp;Slalom anlegen...</translation>
    </message>
    <message>
        <source>Copy Cone &amp;Count</source>
        <translation>&amp;Pylonenanzahl kopieren</translation>
    </message>
    <message>
        <source>&amp;Turn To...</source>
        <translation>Auf &amp;Winkel drehen...</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Ctrl++</source>
        <translation>Ctrl++</translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation>Ctrl+=</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Ctrl+-</source>
        <translation>Ctrl+-</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation>Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Fit Site in Window</source>
        <translation>Gelände in Fenster &amp;einpassen</translation>
    </message>
    <message>
        <source>Ctrl+9</source>
        <translation>Ctrl+9</translation>
    </message>
    <message>
        <source>&amp;Snap to Grid</source>
        <translation>Am &amp;Raster ausrichten</translation>
    </message>
    <message>
        <source>Caption &amp;Halo</source>
        <translation>&amp;Beschriftungsrand</translation>
    </message>
    <message>
        <source>&amp;Driving Line</source>
        <translation>&amp;Fahrlinie</translation>
    </message>
    <message>
        <source>Speed &amp;Colours</source>
        <translation>&amp;Geschwindigkeitsfarben</translation>
    </message>
    <message>
        <source>Course &amp;Elements</source>
        <translation>&amp;Parcourselemente</translation>
    </message>
    <message>
        <source>&amp;Pylon Numbers</source>
        <translation>Pylonen&amp;nummern</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Measure</source>
        <translation>&amp;Messen</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>Set &amp;Scale...</source>
        <translation>Maß&amp;stab festlegen...</translation>
    </message>
    <message>
        <source>Distance &amp;Unit</source>
        <translation>&amp;Entfernungseinheit</translation>
    </message>
    <message>
        <source>As Set with the &amp;Scale</source>
        <translation>Wie im Maß&amp;stab festgelegt</translation>
    </message>
    <message>
        <source>&amp;Metres</source>
        <translation>&amp;Meter</translation>
    </message>
    <message>
        <source>&amp;Feet</source>
        <translation>&amp;Fuß</translation>
    </message>
    <message>
        <source>&amp;Features</source>
        <translation>&amp;Geländemerkmale</translation>
    </message>
    <message>
        <source>Hazard &amp;Point</source>
        <translation>Gefahren&amp;punkt</translation>
    </message>
    <message>
        <source>Hazard &amp;Line</source>
        <translation>Gefahren&amp;linie</translation>
    </message>
    <message>
        <source>Hazard &amp;Area</source>
        <translation>Gefahren&amp;fläche</translation>
    </message>
    <message>
        <source>Worker &amp;Station</source>
        <translation>&amp;Streckenposten</translation>
    </message>
    <message>
        <source>S&amp;tart Lights</source>
        <translation>S&amp;tartlichtschranke</translation>
    </message>
    <message>
        <source>&amp;Finish Lights</source>
        <translation>&amp;Ziellichtschranke</translation>
    </message>
    <message>
        <source>Timing T&amp;railer</source>
        <translation>Zeitnahme&amp;wagen</translation>
    </message>
    <message>
        <source>Timing &amp;Cable</source>
        <translation>Zeitnahme&amp;kabel</translation>
    </message>
    <message>
        <source>&amp;Vehicle...</source>
        <translation>Fahr&amp;zeug...</translation>
    </message>
    <message>
        <source>Course &amp;Rules...</source>
        <translation>Parcours&amp;regeln...</translation>
    </message>
    <message>
        <source>Course &amp;Panel</source>
        <translation>&amp;Parcoursleiste</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>&amp;Raster</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation>Ctrl+Shift+G</translation>
    </message>
    <message>
        <source>&amp;Caption</source>
        <translation>&amp;Beschriftung</translation>
    </message>
    <message>
        <source>Ctrl+Shift+C</source>
        <translation>Ctrl+Shift+C</translation>
    </message>
    <message>
        <source>&amp;Rotate</source>
        <translation>&amp;Drehen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>&amp;Object Size</source>
        <translation>&amp;Objektgröße</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help &amp;Topics...</source>
        <translation>&amp;Hilfethemen...</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>&amp;About MV-Map Tool...</source>
        <translation>Ü&amp;ber MV-Map Tool...</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <extracomment>Edit &gt; Undo naming the step it takes back: &quot;&amp;Undo Move&quot;.</extracomment>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <extracomment>Edit &gt; Redo naming the step it takes again: &quot;&amp;Redo Move&quot;.</extracomment>
        <translation>Wieder&amp;herstellen: %1</translation>
    </message>
    <message>
        <source>Export S&amp;heet...</source>
        <translation>Parcoursb&amp;latt exportieren...</translation>
    </message>
    <message>
        <source>Export Op&amp;tions...</source>
        <translation>&amp;Exportoptionen...</translation>
    </message>
    <message>
        <source>Open &amp;Sample Course</source>
        <translation>Beispiel&amp;parcours öffnen</translation>
    </message>
    <message>
        <source>Export &amp;Web Page...</source>
        <translation>&amp;Webseite exportieren...</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Saved maps hold a JPEG or PNG site picture as it is, not as a much larger BMP</source>
        <translation>Gespeicherte Karten enthalten ein JPEG- oder PNG-Geländebild unverändert, nicht als viel größeres BMP</translation>
    </message>
    <message>
        <source>Captions have a thin white outline, so that they read on dark asphalt</source>
        <translation>Beschriftungen erhalten einen dünnen weißen Rand, damit sie auf dunklem Asphalt lesbar sind</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>%1 ended without closing a map. A recovery copy of %2 from %3 holds changes that were not saved.

Recover opens it, Discard deletes it, Later keeps it for the next start.</source>
        <translation>%1 wurde beendet, ohne eine Karte zu schließen. Eine Wiederherstellungskopie von %2 vom %3 enthält Änderungen, die nicht gespeichert wurden.

Wiederherstellen öffnet sie, Verwerfen löscht sie, Später bewahrt sie für den nächsten Start auf.</translation>
    </message>
    <message>
        <source>Cut</source>
        <extracomment>The undo step of Edit &gt; Cut, as Edit &gt; Undo names it.</extracomment>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved</source>
        <translation>%1 hat Änderungen, die nicht gespeichert sind</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>Menü &amp;leeren</translation>
    </message>
    <message>
        <source>The map file %1 is no longer there.</source>
        <translation>Die Kartendatei %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The help page was not found. It belongs at:
%1

Reinstalling the program puts it back.</source>
        <translation>Die Hilfeseite wurde nicht gefunden. Sie gehört hierhin:
%1

Eine Neuinstallation des Programms stellt sie wieder her.</translation>
    </message>
    <message>
        <source>The help page could not be opened in a web browser. Open it yourself at:
%1</source>
        <translation>Die Hilfeseite konnte nicht in einem Webbrowser geöffnet werden. Öffnen Sie sie selbst unter:
%1</translation>
    </message>
    <message>
        <source>Keep Compressed and Save (about %1)</source>
        <translation>Komprimiert speichern (etwa %1)</translation>
    </message>
    <message>
        <source>Turns on File &gt; Keep Site Picture Compressed and saves again: the map file holds the site picture as the JPEG or PNG file it came from. Programs that read only bitmap sites cannot open such a map.</source>
        <translation>Schaltet Datei &gt; Geländebild komprimiert speichern ein und speichert erneut: Die Kartendatei enthält das Geländebild als die JPEG- oder PNG-Datei, aus der es stammt. Programme, die nur Bitmap-Gelände lesen, können eine solche Karte nicht öffnen.</translation>
    </message>
    <message>
        <source>Saved %1: the site picture is kept as a bitmap. Kept compressed, the map file would be about %2.</source>
        <translation>%1 gespeichert: Das Geländebild ist als Bitmap gespeichert. Komprimiert wäre die Kartendatei etwa %2 groß.</translation>
    </message>
    <message>
        <source>Do you want to save this map before Exiting?</source>
        <translation>Möchten Sie diese Karte vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>A slalom needs at least one cone and a spacing greater than nothing.</source>
        <translation>Ein Slalom braucht mindestens eine Pylone und einen Abstand größer als null.</translation>
    </message>
    <message>
        <source>Drag the slalom&apos;s line on the map from its first cone; Escape cancels.</source>
        <translation>Ziehen Sie die Slalomlinie von der ersten Pylone aus; Esc bricht ab.</translation>
    </message>
    <message>
        <source>Select the object to turn first.</source>
        <translation>Wählen Sie zuerst das Objekt aus, das gedreht werden soll.</translation>
    </message>
    <message>
        <source>Click on the map to place: %1. Escape ends.</source>
        <extracomment>%1 is the kind of object placed, as its tool button&apos;s tip names it: &quot;Orange cone&quot;.</extracomment>
        <translation>Klicken Sie zum Platzieren auf die Karte: %1. Esc beendet.</translation>
    </message>
    <message>
        <source>Do you want to save this map before opening another one?</source>
        <translation>Möchten Sie diese Karte speichern, bevor Sie eine andere öffnen?</translation>
    </message>
    <message>
        <source>Do you want to save this map before creating a new one?</source>
        <translation>Möchten Sie diese Karte speichern, bevor Sie eine neue anlegen?</translation>
    </message>
    <message>
        <source>New Map</source>
        <extracomment>The undo step of File &gt; New Map, as Edit &gt; Undo names it.</extracomment>
        <translation>Neue Karte</translation>
    </message>
    <message>
        <source>The map file could not be opened.
%1</source>
        <extracomment>%1 tells why, on a line of its own.</extracomment>
        <translation>Die Kartendatei konnte nicht geöffnet werden.
%1</translation>
    </message>
    <message>
        <source>Opening the map file...</source>
        <translation>Die Kartendatei wird geöffnet...</translation>
    </message>
    <message>
        <source>Opening the picture...</source>
        <translation>Das Bild wird geöffnet...</translation>
    </message>
    <message>
        <source>The picture is too large for the memory available.</source>
        <translation>Das Bild ist zu groß für den verfügbaren Speicher.</translation>
    </message>
    <message>
        <source>The picture could not be opened.</source>
        <translation>Das Bild konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>Saving the map file...</source>
        <translation>Die Kartendatei wird gespeichert...</translation>
    </message>
    <message>
        <source>Unable to save the Map File. Data is corrupt, or you&apos;re trying to save a locked map file.</source>
        <translation>Die Kartendatei konnte nicht gespeichert werden. Die Daten sind beschädigt, oder Sie versuchen, eine gesperrte Kartendatei zu speichern.</translation>
    </message>
    <message>
        <source>Exporting the map picture...</source>
        <translation>Das Kartenbild wird exportiert...</translation>
    </message>
    <message>
        <source>The file may be locked or the disk full.</source>
        <translation>Die Datei ist möglicherweise gesperrt oder der Datenträger voll.</translation>
    </message>
    <message>
        <source>Unable to export the map picture. %1</source>
        <extracomment>%1 is the cause, a sentence of its own.</extracomment>
        <translation>Das Kartenbild konnte nicht exportiert werden. %1</translation>
    </message>
    <message>
        <source>The sample course was not found. It belongs at:
%1

Reinstalling the program puts it back.</source>
        <translation>Der Beispielparcours wurde nicht gefunden. Er gehört hierhin:
%1

Eine Neuinstallation des Programms stellt ihn wieder her.</translation>
    </message>
</context>
<context>
    <name>MapDocument</name>
    <message>
        <source>Add</source>
        <extracomment>An undo step, as Edit &gt; Undo names it: objects added to the map.</extracomment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Turn</source>
        <extracomment>An undo step: objects turned (rotated).</extracomment>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Caption</source>
        <extracomment>An undo step: an object&apos;s caption changed.</extracomment>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Object Size</source>
        <translation>Objektgröße</translation>
    </message>
    <message>
        <source>Background Image</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Settings</source>
        <extracomment>An undo step: the map&apos;s grid and size settings changed at once.</extracomment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Grid Size</source>
        <translation>Rastergröße</translation>
    </message>
    <message>
        <source>Grid Position</source>
        <translation>Rasterposition</translation>
    </message>
    <message>
        <source>Show Grid</source>
        <translation>Raster anzeigen</translation>
    </message>
    <message>
        <source>Grid Division Width</source>
        <translation>Rasterbreite</translation>
    </message>
    <message>
        <source>Gate Width</source>
        <translation>Torbreite</translation>
    </message>
    <message>
        <source>Slalom Width</source>
        <translation>Slalombreite</translation>
    </message>
    <message>
        <source>Set Scale</source>
        <translation>Maßstab festlegen</translation>
    </message>
    <message>
        <source>Driving Line</source>
        <translation>Fahrlinie</translation>
    </message>
    <message>
        <source>Vehicle</source>
        <translation>Fahrzeug</translation>
    </message>
    <message>
        <source>Course Rules</source>
        <translation>Parcoursregeln</translation>
    </message>
    <message>
        <source>Sheet Setup</source>
        <extracomment>An undo step: the course sheet&apos;s title, page and scale changed.</extracomment>
        <translation>Parcoursblatt einrichten</translation>
    </message>
    <message>
        <source>New Map</source>
        <translation>Neue Karte</translation>
    </message>
</context>
<context>
    <name>MapEditor</name>
    <message>
        <source>Nudge</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Object Size</source>
        <translation>Objektgröße</translation>
    </message>
    <message>
        <source>Add %1</source>
        <extracomment>The undo step of placing an object; %1 is its kind, as its tool button&apos;s tip names it.</extracomment>
        <translation>%1 hinzufügen</translation>
    </message>
    <message>
        <source>Add Object</source>
        <translation>Objekt hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Links ausrichten</translation>
    </message>
    <message>
        <source>Align Centre</source>
        <translation>Horizontal zentrieren</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechts ausrichten</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>Oben ausrichten</translation>
    </message>
    <message>
        <source>Align Middle</source>
        <translation>Vertikal zentrieren</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>Unten ausrichten</translation>
    </message>
    <message>
        <source>Distribute Horizontally</source>
        <translation>Horizontal verteilen</translation>
    </message>
    <message>
        <source>Distribute Vertically</source>
        <translation>Vertikal verteilen</translation>
    </message>
    <message>
        <source>Distribute Along Line</source>
        <translation>Entlang einer Linie verteilen</translation>
    </message>
</context>
<context>
    <name>MapExport</name>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>The disk may be full.</source>
        <translation>Der Datenträger ist möglicherweise voll.</translation>
    </message>
    <message>
        <source>The file chosen is a folder.</source>
        <translation>Die gewählte Datei ist ein Ordner.</translation>
    </message>
    <message>
        <source>There is not enough memory to export the map.</source>
        <translation>Es ist nicht genug Speicher frei, um die Karte zu exportieren.</translation>
    </message>
</context>
<context>
    <name>MapFile</name>
    <message>
        <source>The file is not valid JSON.</source>
        <translation>Die Datei ist kein gültiges JSON.</translation>
    </message>
    <message>
        <source>The file is not a map file: its JSON text is not an object.</source>
        <translation>Die Datei ist keine Kartendatei: Ihr JSON-Text ist kein Objekt.</translation>
    </message>
    <message>
        <source>The file holds no background picture.</source>
        <translation>Die Datei enthält kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>The file&apos;s background picture is damaged: it is not base64 text.</source>
        <translation>Das Hintergrundbild der Datei ist beschädigt: Es ist kein Base64-Text.</translation>
    </message>
    <message>
        <source>The file&apos;s background picture cannot be read.</source>
        <translation>Das Hintergrundbild der Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to open the file.</source>
        <translation>Es ist nicht genug Speicher frei, um die Datei zu öffnen.</translation>
    </message>
    <message>
        <source>Opening the file was cancelled.</source>
        <translation>Das Öffnen der Datei wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>MapFileWriter</name>
    <message>
        <source>The background picture could not be encoded as BMP.</source>
        <translation>Das Hintergrundbild konnte nicht als BMP kodiert werden.</translation>
    </message>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>Saving the file was cancelled.</source>
        <translation>Das Speichern der Datei wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>MeasureTool</name>
    <message>
        <source>Distance: %1</source>
        <translation>Entfernung: %1</translation>
    </message>
    <message numerus="yes">
        <source>Path: %1 over %n points</source>
        <extracomment>%1 is the path&apos;s length with its unit, %n the number of points clicked.</extracomment>
        <translation>
            <numerusform>Weg: %1 über %n Punkt</numerusform>
            <numerusform>Weg: %1 über %n Punkte</numerusform>
        </translation>
    </message>
    <message>
        <source>Measure: drag for a distance, click the points of a path; Esc ends</source>
        <translation>Messen: Ziehen misst eine Entfernung, Klicken setzt die Punkte eines Wegs; Esc beendet</translation>
    </message>
</context>
<context>
    <name>ObjectContainerCanvas</name>
    <message>
        <source>Load a picture of the site with File &gt; Background Image... to begin.</source>
        <translation>Laden Sie zu Beginn mit Datei &gt; Hintergrundbild... ein Bild des Geländes.</translation>
    </message>
</context>
<context>
    <name>ObjectKinds</name>
    <message>
        <source>Orange cone</source>
        <translation>Orange Pylone</translation>
    </message>
    <message>
        <source>Green cone</source>
        <translation>Grüne Pylone</translation>
    </message>
    <message>
        <source>Orange pointer</source>
        <translation>Orange Zeigerpylone</translation>
    </message>
    <message>
        <source>Green pointer</source>
        <translation>Grüne Zeigerpylone</translation>
    </message>
    <message>
        <source>Straight arrow</source>
        <translation>Pfeil geradeaus</translation>
    </message>
    <message>
        <source>Left arrow</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>Right arrow</source>
        <translation>Pfeil rechts</translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>%1: The file name is not valid text in this system&apos;s encoding, so it cannot be used.</source>
        <translation>%1: Der Dateiname ist in der Zeichenkodierung dieses Systems kein gültiger Text und kann daher nicht verwendet werden.</translation>
    </message>
</context>
<context>
    <name>PictureChecks</name>
    <message>
        <source>The picture is damaged: its file is too short for a picture of %1 x %2 pixels.</source>
        <translation>Das Bild ist beschädigt: Die Datei ist zu kurz für ein Bild von %1 x %2 Pixeln.</translation>
    </message>
    <message>
        <source>The picture has more than %1 scans, more than can be opened; saving it again as an ordinary JPEG helps.</source>
        <translation>Das Bild besteht aus mehr als %1 Scans, mehr als sich öffnen lassen; es hilft, das Bild erneut als gewöhnliches JPEG zu speichern.</translation>
    </message>
    <message>
        <source>The picture is damaged: its file holds none of its pixels.</source>
        <translation>Das Bild ist beschädigt: Die Datei enthält keines seiner Pixel.</translation>
    </message>
    <message>
        <source>The picture is damaged: its file ends before its last row.</source>
        <translation>Das Bild ist beschädigt: Die Datei endet vor seiner letzten Zeile.</translation>
    </message>
    <message>
        <source>The picture is damaged: its file has a part that cannot be read.</source>
        <translation>Das Bild ist beschädigt: Die Datei enthält einen Teil, der sich nicht lesen lässt.</translation>
    </message>
    <message>
        <source>The picture is damaged: a checksum in its file does not match.</source>
        <translation>Das Bild ist beschädigt: Eine Prüfsumme in der Datei stimmt nicht.</translation>
    </message>
    <message>
        <source>The picture is damaged: its pixels cannot be unpacked.</source>
        <translation>Das Bild ist beschädigt: Seine Pixel lassen sich nicht entpacken.</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>The picture is %1 x %2 pixels; the largest that can be opened is %3 x %3.</source>
        <translation>Das Bild hat %1 x %2 Pixel; das größte Bild, das sich öffnen lässt, hat %3 x %3.</translation>
    </message>
    <message>
        <source>The picture is damaged: its file ends before its last row.</source>
        <translation>Das Bild ist beschädigt: Die Datei endet vor seiner letzten Zeile.</translation>
    </message>
    <message>
        <source>The picture could not be encoded as JPEG.</source>
        <translation>Das Bild konnte nicht als JPEG kodiert werden.</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Error accessing preference file.</source>
        <translation>Fehler beim Zugriff auf die Einstellungsdatei.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Make Slalom</source>
        <translation>Slalom anlegen</translation>
    </message>
    <message>
        <source>Orange cones</source>
        <translation>Orange Pylonen</translation>
    </message>
    <message>
        <source>Green cones</source>
        <translation>Grüne Pylonen</translation>
    </message>
    <message>
        <source>Cones:</source>
        <translation>Pylonen:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Spacing:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <source>= %1 px on the map</source>
        <translation>= %1 px auf der Karte</translation>
    </message>
    <message>
        <source>The map&apos;s slalom width is proposed.</source>
        <translation>Vorgeschlagen wird die Slalombreite der Karte.</translation>
    </message>
    <message>
        <source>The grid gives no slalom width: type one.</source>
        <translation>Das Raster gibt keine Slalombreite vor: Geben Sie eine ein.</translation>
    </message>
    <message>
        <source>Then drag the slalom&apos;s line on the map.</source>
        <translation>Ziehen Sie danach die Linie des Slaloms auf der Karte.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Turn To</source>
        <translation>Auf Winkel drehen</translation>
    </message>
    <message>
        <source>Angle (clockwise):</source>
        <translation>Winkel (im Uhrzeigersinn):</translation>
    </message>
    <message>
        <source>Turn the group as one about its middle</source>
        <translation>Gruppe als Ganzes um ihre Mitte drehen</translation>
    </message>
    <message>
        <source>Export Options</source>
        <translation>Exportoptionen</translation>
    </message>
    <message>
        <source>Captions with halo</source>
        <translation>Beschriftungen mit Rand</translation>
    </message>
    <message>
        <source>A thin white outline around the captions of the exported picture, so that they read on dark asphalt</source>
        <translation>Ein dünner weißer Rand um die Beschriftungen des exportierten Bildes, damit sie auf dunklem Asphalt lesbar sind</translation>
    </message>
    <message>
        <source>Include driving line</source>
        <translation>Fahrlinie einschließen</translation>
    </message>
    <message>
        <source>The map&apos;s driving line, dashed as on screen</source>
        <translation>Die Fahrlinie der Karte, gestrichelt wie auf dem Bildschirm</translation>
    </message>
    <message>
        <source>Vehicle</source>
        <translation>Fahrzeug</translation>
    </message>
    <message>
        <source>The car the run time is estimated for, and how often cars start.</source>
        <translation>Das Fahrzeug, für das die Laufzeit geschätzt wird, und wie oft Fahrzeuge starten.</translation>
    </message>
    <message>
        <source>4.4 m/s² takes a car from 30 to 70 mph in 300 ft</source>
        <translation>Mit 4,4 m/s² beschleunigt ein Fahrzeug auf 300 ft von 30 auf 70 mph</translation>
    </message>
    <message>
        <source>Grip in corners:</source>
        <translation>Haftung in Kurven:</translation>
    </message>
    <message>
        <source>Acceleration:</source>
        <translation>Beschleunigung:</translation>
    </message>
    <message>
        <source>Braking:</source>
        <translation>Bremsen:</translation>
    </message>
    <message>
        <source>Start interval:</source>
        <translation>Startabstand:</translation>
    </message>
    <message>
        <source>Course Rules</source>
        <translation>Parcoursregeln</translation>
    </message>
    <message>
        <source>What the course check holds the course to.</source>
        <translation>Woran die Parcoursprüfung den Parcours misst.</translation>
    </message>
    <message>
        <source>Hazard</source>
        <translation>Gefahrenstelle</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Solid object</source>
        <translation>Festes Hindernis</translation>
    </message>
    <message>
        <source>Paddock or spectators</source>
        <translation>Fahrerlager oder Zuschauer</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Set Scale</source>
        <translation>Maßstab festlegen</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>feet</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Unit:</source>
        <translation>Einheit:</translation>
    </message>
</context>
<context>
    <name>ScaleTool</name>
    <message>
        <source>%1 px on the site</source>
        <translation>%1 px auf dem Gelände</translation>
    </message>
</context>
<context>
    <name>SelectTool</name>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
    </message>
</context>
<context>
    <name>SheetDialog</name>
    <message>
        <source>Course Sheet</source>
        <translation>Parcoursblatt</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Veranstaltung</translation>
    </message>
    <message>
        <source>Date, venue</source>
        <translation>Datum, Ort</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>S&amp;ubtitle:</source>
        <translation>&amp;Untertitel:</translation>
    </message>
    <message>
        <source>Degrees clockwise from the top of the site picture</source>
        <translation>Grad im Uhrzeigersinn vom oberen Rand des Geländebilds</translation>
    </message>
    <message>
        <source>&amp;North:</source>
        <translation>&amp;Norden:</translation>
    </message>
    <message>
        <source>Letter</source>
        <extracomment>The North American paper size.</extracomment>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>&amp;Page:</source>
        <translation>&amp;Papierformat:</translation>
    </message>
    <message>
        <source>As the site</source>
        <translation>Wie das Gelände</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Hochformat</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Querformat</translation>
    </message>
    <message>
        <source>&amp;Orientation:</source>
        <translation>&amp;Ausrichtung:</translation>
    </message>
    <message>
        <source>Fit the site to the page</source>
        <translation>Gelände an die Seite anpassen</translation>
    </message>
    <message>
        <source>Set the site&apos;s scale (Tools &gt; Set Scale) to print at a scale</source>
        <translation>Legen Sie den Maßstab des Geländes fest (Werkzeuge &gt; Maßstab festlegen), um in einem Maßstab zu drucken</translation>
    </message>
    <message>
        <source>&amp;Scale:</source>
        <translation>&amp;Maßstab:</translation>
    </message>
</context>
<context>
    <name>SiteFeatures</name>
    <message>
        <source>Start lights</source>
        <translation>Startlichtschranke</translation>
    </message>
    <message>
        <source>Finish lights</source>
        <translation>Ziellichtschranke</translation>
    </message>
    <message>
        <source>Timing trailer</source>
        <translation>Zeitnahmewagen</translation>
    </message>
</context>
<context>
    <name>SlalomTool</name>
    <message>
        <source>Make Slalom</source>
        <translation>Slalom anlegen</translation>
    </message>
</context>
<context>
    <name>SpeedLegend</name>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>The file is too large to read: it holds %1, the most that can be read is %2.</source>
        <translation>Die Datei ist zu groß zum Lesen: Sie ist %1 groß, gelesen werden können höchstens %2.</translation>
    </message>
    <message>
        <source>There is not enough memory to read the file.</source>
        <translation>Es ist nicht genug Speicher frei, um die Datei zu lesen.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Dies ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>This is not an ordinary file: it is a device, a pipe or a socket.</source>
        <translation>Dies ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The disk may be full.</source>
        <translation>Der Datenträger ist möglicherweise voll.</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>N</source>
        <extracomment>The letter by the web page&apos;s north arrow: the initial of North.</extracomment>
        <translation>N</translation>
    </message>
    <message>
        <source>Scale: 1 %1 is %2 pixels</source>
        <extracomment>The web page&apos;s legend line of the map&apos;s scale: &quot;Scale: 1 m is 12.5 pixels&quot;.</extracomment>
        <translation>Maßstab: 1 %1 sind %2 Pixel</translation>
    </message>
    <message>
        <source>Course map</source>
        <translation>Parcourskarte</translation>
    </message>
    <message>
        <source>en</source>
        <extracomment>The language of the web page&apos;s own texts, as HTML names it.</extracomment>
        <translation>de</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>Beschriftungen</translation>
    </message>
    <message>
        <source>Site features</source>
        <translation>Geländemerkmale</translation>
    </message>
    <message>
        <source>Driving line</source>
        <translation>Fahrlinie</translation>
    </message>
    <message>
        <source>Pylon numbers</source>
        <translation>Pylonennummern</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>Erstellt mit %1</translation>
    </message>
    <message>
        <source>There is no background image in this Map File.</source>
        <translation>Diese Kartendatei hat kein Hintergrundbild.</translation>
    </message>
    <message>
        <source>The site is too large to embed in a web page.</source>
        <translation>Das Gelände ist zu groß, um es in eine Webseite einzubetten.</translation>
    </message>
    <message>
        <source>There is not enough memory to make the web page.</source>
        <translation>Es ist nicht genug Speicher vorhanden, um die Webseite zu erstellen.</translation>
    </message>
</context>
<context>
    <name>wAbout</name>
    <message>
        <source>About MV-Map Tool</source>
        <translation>Über MV-Map Tool</translation>
    </message>
    <message>
        <source>Cone layout maps for motor-sport events.
Made by Brisvale Software.

Contact: support@brisvale.example</source>
        <translation>Pylonenkarten für den Motorsport.
Entwickelt von Brisvale Software.

Kontakt: support@brisvale.example</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Marvane Map Tool Version %1</source>
        <extracomment>%1 is the version number.</extracomment>
        <translation>Marvane Map Tool Version %1</translation>
    </message>
</context>
<context>
    <name>wGrid</name>
    <message>
        <source>Show Grid</source>
        <translation>Raster anzeigen</translation>
    </message>
    <message>
        <source>Grid Size</source>
        <translation>Rastergröße</translation>
    </message>
    <message>
        <source>Grid Position</source>
        <translation>Rasterposition</translation>
    </message>
    <message>
        <source>Gate Width</source>
        <translation>Torbreite</translation>
    </message>
    <message>
        <source>Slalom Width</source>
        <translation>Slalombreite</translation>
    </message>
    <message>
        <source>The scale makes a grid cell %1</source>
        <translation>Rasterfeld laut Maßstab: %1</translation>
    </message>
    <message>
        <source>The scale makes a grid cell %1, not %2</source>
        <translation>Rasterfeld laut Maßstab: %1, nicht %2</translation>
    </message>
    <message>
        <source>Grid Division Width</source>
        <translation>Rasterbreite</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Grid Lateral Position</source>
        <translation>Rasterversatz</translation>
    </message>
    <message>
        <source>Grid Division Width:</source>
        <translation>Rasterbreite:</translation>
    </message>
    <message>
        <source>Division Width/Height</source>
        <translation>Breite/Höhe eines Rasterfelds</translation>
    </message>
    <message>
        <source>Gate Width:</source>
        <translation>Torbreite:</translation>
    </message>
    <message>
        <source>Slalom Width:</source>
        <translation>Slalombreite:</translation>
    </message>
    <message>
        <source>Show Grid</source>
        <comment>check box</comment>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>wObjectSize</name>
    <message>
        <source>Object Size</source>
        <translation>Objektgröße</translation>
    </message>
    <message>
        <source>Cones</source>
        <translation>Pylonen</translation>
    </message>
    <message>
        <source>Pointers</source>
        <translation>Zeigerpylonen</translation>
    </message>
    <message>
        <source>Directional Arrows</source>
        <translation>Richtungspfeile</translation>
    </message>
</context>
<context>
    <name>wRotateTool</name>
    <message>
        <source>Rotate</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Rotate Object</source>
        <translation>Objekt drehen</translation>
    </message>
</context>
</TS>
