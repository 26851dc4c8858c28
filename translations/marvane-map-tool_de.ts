<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CaptionEdit</name>
    <message>
        <source>Caption</source>
        <translation>Beschriftung</translation>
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
        <source>Export &amp;Sheet...</source>
        <translation>Parcoursb&amp;latt exportieren...</translation>
    </message>
    <message>
        <source>Export Set&amp;up Sheets...</source>
        <translation>&amp;Aufbaublätter exportieren...</translation>
    </message>
    <message>
        <source>Export &amp;Options...</source>
        <translation>&amp;Exportoptionen...</translation>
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
</context>
<context>
    <name>ObjectContainerCanvas</name>
    <message>
        <source>Load a picture of the site with File &gt; Background Image... to begin.</source>
        <translation>Laden Sie zu Beginn mit Datei &gt; Hintergrundbild... ein Bild des Geländes.</translation>
    </message>
    <message>
        <source>Edit Caption</source>
        <translation>Beschriftung bearbeiten</translation>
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
        <translation>Laut Maßstab: Rasterfeld %1</translation>
    </message>
    <message>
        <source>The scale makes a grid cell %1, not %2</source>
        <translation>Laut Maßstab: Rasterfeld %1, nicht %2</translation>
    </message>
    <message>
        <source>Grid Division Width</source>
        <translation>Rasterbreite</translation>
    </message>
</context>
</TS>
