#!/usr/bin/env python3
"""Writes the help content that ships beside the status window library into this folder:

- WKP8RS<x>.html: the help start page, one per language;
- htm_<lang>/<code>.html: a troubleshooting page per error code of the status tables (English for every code,
  the other languages for the help start page and the ten most common errors), from the window's own texts;
- WKP8RSZ.INI: the troubleshooting definition file naming those pages;
- guide/users-guide.html: the user's guide;
- tavo_printers_kvnx_phonelist_sample.xml: a sample telephone list.
"""
import html
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

LANGS = [  # lcid, help prefix, folder, strings file, html lang
    (1033, "WKP8RSE", "htm_en", "en", "en"), (1036, "WKP8RSF", "htm_fr", "fr", "fr"),
    (1040, "WKP8RSI", "htm_it", "it", "it"), (1031, "WKP8RSG", "htm_de", "de", "de"),
    (3082, "WKP8RSS", "htm_es", "es", "es"), (1030, "WKP8RSDA", "htm_da", "da", "da"),
    (1043, "WKP8RSNL", "htm_nl", "nl", "nl"), (1044, "WKP8RSNO", "htm_no", "nb", "nb"),
    (1053, "WKP8RSSV", "htm_sv", "sv", "sv"),
]

# Jams, covers, paper, toner: what a user meets most.
COMMON = ["050-111", "050-121", "077-300", "077-301", "024-910", "024-946", "093-930", "093-931",
          "093-932", "093-933"]

START = {
    "en": ("Printer status help", "The status window shows what your printer is doing, how much toner and drum life is left, and what to do when something needs attention.",
           ["Status tab: the printer's state and, when there is an error, a picture of the printer with the affected part highlighted.",
            "Consumables tab: toner, drums, the waste toner box and the paper trays.",
            "Show Me How: opens a page that explains how to clear the current error.",
            "Order Supplies: starts the supplies-ordering program or lists telephone numbers for ordering."]),
    "fr": ("Aide de l'état de l'imprimante", "La fenêtre d'état indique ce que fait l'imprimante, le niveau du toner et du tambour, et que faire lorsqu'un élément demande votre attention.",
           ["Onglet État : l'état de l'imprimante et, en cas d'erreur, une image de l'imprimante où la pièce concernée est mise en évidence.",
            "Onglet Consommables : toner, tambours, récupérateur de toner et bacs papier.",
            "Montrez-moi : ouvre une page qui explique comment résoudre l'erreur en cours.",
            "Commander des consommables : lance le programme de commande ou affiche les numéros de téléphone."]),
    "it": ("Guida allo stato della stampante", "La finestra di stato mostra cosa sta facendo la stampante, quanto toner e tamburo restano e cosa fare quando qualcosa richiede attenzione.",
           ["Scheda Stato: lo stato della stampante e, in caso di errore, un'immagine della stampante con la parte interessata evidenziata.",
            "Scheda Materiali di consumo: toner, tamburi, contenitore del toner di scarto e cassetti della carta.",
            "Mostra come: apre una pagina che spiega come risolvere l'errore attuale.",
            "Ordina materiali: avvia il programma di ordinazione o elenca i numeri di telefono."]),
    "de": ("Hilfe zum Druckerstatus", "Das Statusfenster zeigt, was der Drucker gerade tut, wie viel Toner und Trommel noch übrig ist und was zu tun ist, wenn etwas Aufmerksamkeit braucht.",
           ["Registerkarte Status: der Zustand des Druckers und bei einem Fehler ein Bild des Druckers, auf dem das betroffene Teil hervorgehoben ist.",
            "Registerkarte Verbrauchsmaterialien: Toner, Trommeln, Resttonerbehälter und Papierfächer.",
            "Zeig mir wie: öffnet eine Seite, die erklärt, wie der aktuelle Fehler behoben wird.",
            "Verbrauchsmaterial bestellen: startet das Bestellprogramm oder listet Telefonnummern für die Bestellung auf."]),
    "es": ("Ayuda del estado de la impresora", "La ventana de estado muestra lo que hace la impresora, cuánto tóner y tambor quedan y qué hacer cuando algo requiere atención.",
           ["Ficha Estado: el estado de la impresora y, si hay un error, una imagen de la impresora con la pieza afectada resaltada.",
            "Ficha Consumibles: tóner, tambores, caja de tóner residual y bandejas de papel.",
            "Muéstrame cómo: abre una página que explica cómo resolver el error actual.",
            "Pedir consumibles: inicia el programa de pedidos o muestra números de teléfono."]),
    "da": ("Hjælp til printerstatus", "Statusvinduet viser, hvad printeren laver, hvor meget toner og tromle der er tilbage, og hvad du skal gøre, når noget kræver opmærksomhed.",
           ["Fanen Status: printerens tilstand og, ved en fejl, et billede af printeren, hvor den berørte del er fremhævet.",
            "Fanen Forbrugsstoffer: toner, tromler, spildtonerbeholder og papirbakker.",
            "Vis mig hvordan: åbner en side, der forklarer, hvordan den aktuelle fejl afhjælpes.",
            "Bestil forbrugsstoffer: starter bestillingsprogrammet eller viser telefonnumre."]),
    "nl": ("Help bij de printerstatus", "Het statusvenster toont wat de printer doet, hoeveel toner en drum er nog over is en wat u moet doen als iets aandacht nodig heeft.",
           ["Tabblad Status: de toestand van de printer en, bij een fout, een afbeelding van de printer waarop het betrokken onderdeel is gemarkeerd.",
            "Tabblad Verbruiksartikelen: toner, drums, de tonerafvalbak en de papierladen.",
            "Laat zien hoe: opent een pagina die uitlegt hoe u de huidige fout oplost.",
            "Verbruiksartikelen bestellen: start het bestelprogramma of toont telefoonnummers."]),
    "nb": ("Hjelp for skriverstatus", "Statusvinduet viser hva skriveren gjør, hvor mye toner og trommel som er igjen, og hva du skal gjøre når noe trenger oppmerksomhet.",
           ["Kategorien Status: skriverens tilstand og, ved en feil, et bilde av skriveren der den berørte delen er uthevet.",
            "Kategorien Forbruksmateriell: toner, tromler, beholder for brukt toner og papirskuffer.",
            "Vis meg hvordan: åpner en side som forklarer hvordan den gjeldende feilen rettes.",
            "Bestill forbruksmateriell: starter bestillingsprogrammet eller viser telefonnumre."]),
    "sv": ("Hjälp för skrivarstatus", "Statusfönstret visar vad skrivaren gör, hur mycket toner och trumma som finns kvar och vad du ska göra när något behöver åtgärdas.",
           ["Fliken Status: skrivarens tillstånd och, vid ett fel, en bild av skrivaren där den berörda delen är markerad.",
            "Fliken Förbrukningsmaterial: toner, trummor, överskottstonerbehållaren och pappersfacken.",
            "Visa mig hur: öppnar en sida som förklarar hur det aktuella felet åtgärdas.",
            "Beställ förbrukningsmaterial: startar beställningsprogrammet eller visar telefonnummer."]),
}

GUIDE = """<h1>P7315ex User's Guide</h1>
<h2>Setting up</h2>
<ol>
<li>Remove the packing tape from the covers and the trays.</li>
<li>Open the front cover and check that the four toner cartridges (Yellow, Magenta, Cyan, Black) sit firmly in their slots.</li>
<li>Load paper in tray 1, and in tray 2 if the second tray unit is installed. Push each tray in until it stops.</li>
<li>Connect the printer by USB or to your network and switch it on.</li>
</ol>
<h2>Loading paper</h2>
<p>Pull the tray out, set the guides to the paper size, load the paper print side up, and push the tray back in.
The multi-purpose feeder (MPF) on the front takes envelopes and heavy paper one sheet at a time.</p>
<h2>Replacing toner cartridges and drums</h2>
<p>When the status window shows that a cartridge must be replaced, open the front cover, pull the highlighted
cartridge out, shake the new one gently, and slide it in until it clicks. Drum cartridges are behind the right
side cover.</p>
<h2>Clearing paper jams</h2>
<p>The status window's picture shows where the paper is jammed. Open the cover it highlights, pull the paper out
slowly in the direction it travels, and close the cover.</p>
<h2>The waste toner box</h2>
<p>Replace the waste toner box when the status window asks for it; it sits behind the right side cover.</p>
"""

PHONE_LIST = """<?xml version="1.0" encoding="UTF-8"?>
<!-- Sample telephone list for ordering supplies. The numbers are fictitious. -->
<PhoneBook>
  <ProductList>
    <Product>
      <Name>P7315ex</Name>
      <ID>United States</ID><ID>Canada</ID><ID>United Kingdom</ID><ID>Germany</ID><ID>France</ID>
      <ID>Italy</ID><ID>Spain</ID><ID>Denmark</ID><ID>Netherlands</ID><ID>Norway</ID><ID>Sweden</ID>
      <ID>Austria</ID><ID>Switzerland</ID><ID>Belgium</ID>
    </Product>
  </ProductList>
  <PhoneList>
    <Phone><ID>United States</ID><Number>1-800-555-0142</Number><Locale><LocaleID>0409</LocaleID></Locale></Phone>
    <Phone><ID>Canada</ID><Number>1-800-555-0143</Number><Locale><LocaleID>1009</LocaleID></Locale><Locale><LocaleID>0C0C</LocaleID></Locale></Phone>
    <Phone><ID>United Kingdom</ID><Number>0800 555 0144</Number><Locale><LocaleID>0809</LocaleID></Locale></Phone>
    <Phone><ID>Germany</ID><Number>0800 555 0145</Number><Locale><LocaleID>0407</LocaleID></Locale></Phone>
    <Phone><ID>France</ID><Number>0 800 555 014</Number><Locale><LocaleID>040C</LocaleID></Locale></Phone>
    <Phone><ID>Italy</ID><Number>800 555 0147</Number><Locale><LocaleID>0410</LocaleID></Locale></Phone>
    <Phone><ID>Spain</ID><Number>900 555 048</Number><Locale><LocaleID>0C0A</LocaleID></Locale></Phone>
    <Phone><ID>Denmark</ID><Number>80 55 50 49</Number><Locale><LocaleID>0406</LocaleID></Locale></Phone>
    <Phone><ID>Netherlands</ID><Number>0800 555 0150</Number><Locale><LocaleID>0413</LocaleID></Locale></Phone>
    <Phone><ID>Norway</ID><Number>800 55 051</Number><Locale><LocaleID>0414</LocaleID></Locale></Phone>
    <Phone><ID>Sweden</ID><Number>020 555 052</Number><Locale><LocaleID>041D</LocaleID></Locale></Phone>
    <Phone><ID>Austria</ID><Number>Please contact your local distributor</Number><Locale><LocaleID>0C07</LocaleID></Locale></Phone>
    <Phone><ID>Switzerland</ID><Number>Please contact your local distributor</Number><Locale><LocaleID>0807</LocaleID></Locale><Locale><LocaleID>100C</LocaleID></Locale></Phone>
    <Phone><ID>Belgium</ID><Number>0800 555 53</Number><Locale><LocaleID>0813</LocaleID></Locale><Locale><LocaleID>080C</LocaleID></Locale></Phone>
  </PhoneList>
</PhoneBook>
"""

STYLE = ("body{font-family:sans-serif;max-width:46em;margin:1.5em auto;padding:0 1em;line-height:1.45;color:#1d2731}"
         "h1{font-size:1.4em;border-bottom:3px solid #14a3d9;padding-bottom:.3em}"
         ".code{font-family:monospace;background:#eef2f5;padding:.1em .4em;border-radius:3px}"
         "ol li{margin:.4em 0}")


def strings(lang):
    table = {}
    with open(os.path.join(ROOT, "statuswindow", "res", "strings", f"{lang}.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            ident, text = line.rstrip("\n").split("\t", 1)
            table[int(ident)] = text.replace("\\r", "\n").replace("\\n", "\n").replace("\\t", " ").replace("\\\\", "\\")
    return table


def error_codes():
    source = open(os.path.join(ROOT, "statuswindow", "interpret", "PswStatusDefinition.cpp"), encoding="utf-8").read()
    codes = {}
    for code, message, remedy in re.findall(r'code\(u"([0-9]{3}-[0-9]{3})", ([0-9]+), ([0-9]+)\)', source):
        codes.setdefault(code, (int(message), int(remedy)))
    return codes


def page(lang, title, body):
    return (f'<!DOCTYPE html>\n<html lang="{lang}">\n<head>\n<meta charset="utf-8">\n<title>{html.escape(title)}</title>\n'
            f'<style>{STYLE}</style>\n</head>\n<body>\n{body}</body>\n</html>\n')


def trouble_page(lang, code, message, remedy):
    steps = "".join(f"<li>{html.escape(s)}</li>\n" for s in remedy.split("\n") if s.strip())
    body = (f'<h1>{html.escape(message)}</h1>\n<p><span class="code">{code}</span></p>\n'
            + (f"<ol>\n{steps}</ol>\n" if steps else ""))
    return page(lang, f"{code} {message}", body)


def main():
    codes = error_codes()
    english = strings("en")
    ini = ["; Troubleshooting pages per error code, inside the language's troubleshooting folder.", "[Troubleshooting]"]
    for lcid, prefix, folder, strings_file, lang in LANGS:
        texts = strings(strings_file)
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        title, intro, items = START[lang]
        body = (f"<h1>{html.escape(title)}</h1>\n<p>{html.escape(intro)}</p>\n<ul>\n"
                + "".join(f"<li>{html.escape(i)}</li>\n" for i in items) + "</ul>\n")
        with open(os.path.join(HERE, prefix + ".html"), "w", encoding="utf-8") as f:
            f.write(page(lang, title, body))
        wanted = sorted(codes) if lang == "en" else [c for c in COMMON if c in codes]
        for code in wanted:
            message_id, remedy_id = codes[code]
            message = texts.get(message_id, english.get(message_id, ""))
            remedy = "" if remedy_id == 1000 else texts.get(remedy_id, english.get(remedy_id, ""))
            with open(os.path.join(HERE, folder, code + ".html"), "w", encoding="utf-8") as f:
                f.write(trouble_page(lang, code, message, remedy))
    ini += [f"{code}={code}.html" for code in sorted(codes)]
    os.makedirs(os.path.join(HERE, "guide"), exist_ok=True)
    with open(os.path.join(HERE, "guide", "users-guide.html"), "w", encoding="utf-8") as f:
        f.write(page("en", "P7315ex User's Guide", GUIDE))
    with open(os.path.join(HERE, "tavo_printers_kvnx_phonelist_sample.xml"), "w", encoding="utf-8") as f:
        f.write(PHONE_LIST)
    with open(os.path.join(HERE, "WKP8RSZ.INI"), "w", encoding="utf-8") as f:
        f.write("\r\n".join(ini) + "\r\n")


if __name__ == "__main__":
    main()
