#!/usr/bin/env python3
"""Writes the upgrade names and descriptions into the eight string tables.

The upgrade tables (content/tables/*.csv) give each level a name number in the
column item_Name / meat_Name: levels share a name in tiers (1 for the first
levels, 2 for the next…). The game shows "Item_Name_<part><number>" with the level
filled into {0}, and "Item_Description_<part><number>" below it. The names live
here once per number and this script spells them out for every language:

    python3 content/strings/levels.py

It rewrites the block between the two marker lines at the end of each
resources/Data/<language>.txt and leaves the rest of the file alone. The build's
key check fails when a table uses a name number that has no name here.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "resources", "Data")
BEGIN = "// ---- Upgrade levels (written by content/strings/levels.py; edit there) ----"
END = "// ---- end of upgrade levels ----"

PARTS = ["Meat", "Grill", "Scraper", "BreakTime", "Kitchen", "Storage", "Heart", "Interior",
         "AutoGrill", "FullSteak", "Oil"]

# The level is filled into {0}.
LEVEL = {"English": "{t} Lv.{{0}}", "JP": "{t} Lv.{{0}}", "Korean": "{t} Lv.{{0}}",
         "Chinese_Traditional": "{t} Lv.{{0}}", "Chinese_Simplified": "{t} Lv.{{0}}",
         "Indonesia_Ind": "{t} Lv.{{0}}", "German_de": "{t} Lv.{{0}}", "Spanish": "{t} Lv.{{0}}"}

TIERS = {
"English": {
    "Meat": ["Plain Steak", "Juicy Steak", "Marbled Steak", "Sirloin", "Ribeye", "T-Bone", "Tenderloin", "Wagyu", "Legendary Steak"],
    "Grill": ["Campfire Grill", "Stone Grill", "Iron Grill", "Double Iron Grill", "Lava Grill", "Volcano Grill"],
    "Scraper": ["Wooden Scraper", "Stone Scraper", "Iron Scraper", "Golden Scraper"],
    "BreakTime": ["Short Break", "Snack Break", "Siesta", "Holiday"],
    "Kitchen": ["Cave Kitchen", "Wooden Kitchen", "Brick Kitchen", "Royal Kitchen"],
    "Storage": ["Leaf Trays", "Clay Trays", "Stone Trays", "Giant Trays"],
    "Heart": ["Warm Welcome", "Kind Heart", "Golden Heart", "Legendary Heart"],
    "Interior": ["Log Benches", "Bamboo Tables", "Amber Lamps", "Royal Dining Hall"],
    "AutoGrill": ["Crank Auto Grill", "Steam Auto Grill", "Clockwork Auto Grill", "Magma Auto Grill"],
    "FullSteak": ["Full Steak Pack", "Family Platter", "Grand Feast", "Legendary Feast"],
    "Oil": ["Fern Oil", "Olive Oil", "Amber Oil", "Volcano Oil"],
},
"JP": {
    "Meat": ["ふつうのステーキ", "ジューシーステーキ", "霜降りステーキ", "サーロイン", "リブロース", "Tボーン", "ヒレ", "和牛", "伝説のステーキ"],
    "Grill": ["たき火グリル", "石のグリル", "鉄のグリル", "ダブル鉄グリル", "溶岩グリル", "火山グリル"],
    "Scraper": ["木のスクレーパー", "石のスクレーパー", "鉄のスクレーパー", "黄金のスクレーパー"],
    "BreakTime": ["ひと休み", "おやつタイム", "お昼寝", "定休日"],
    "Kitchen": ["洞窟のキッチン", "木のキッチン", "レンガのキッチン", "王宮のキッチン"],
    "Storage": ["葉っぱのトレー", "土のトレー", "石のトレー", "特大トレー"],
    "Heart": ["あたたかい歓迎", "親切な心", "黄金のハート", "伝説のハート"],
    "Interior": ["丸太のベンチ", "竹のテーブル", "琥珀のランプ", "王宮の大食堂"],
    "AutoGrill": ["手回しオートグリル", "蒸気オートグリル", "からくりオートグリル", "マグマオートグリル"],
    "FullSteak": ["フルステーキパック", "ファミリープレート", "大宴会", "伝説の宴"],
    "Oil": ["シダオイル", "オリーブオイル", "琥珀オイル", "火山オイル"],
},
"Korean": {
    "Meat": ["보통 스테이크", "육즙 스테이크", "마블링 스테이크", "채끝", "꽃등심", "티본", "안심", "와규", "전설의 스테이크"],
    "Grill": ["모닥불 그릴", "돌 그릴", "무쇠 그릴", "이중 무쇠 그릴", "용암 그릴", "화산 그릴"],
    "Scraper": ["나무 스크래퍼", "돌 스크래퍼", "무쇠 스크래퍼", "황금 스크래퍼"],
    "BreakTime": ["잠깐 휴식", "간식 시간", "낮잠", "휴무일"],
    "Kitchen": ["동굴 주방", "나무 주방", "벽돌 주방", "왕실 주방"],
    "Storage": ["나뭇잎 쟁반", "토기 쟁반", "돌 쟁반", "거대 쟁반"],
    "Heart": ["따뜻한 환영", "친절한 마음", "황금 하트", "전설의 하트"],
    "Interior": ["통나무 벤치", "대나무 테이블", "호박 램프", "왕실 연회장"],
    "AutoGrill": ["손잡이 자동 그릴", "증기 자동 그릴", "태엽 자동 그릴", "마그마 자동 그릴"],
    "FullSteak": ["풀 스테이크 팩", "패밀리 플래터", "성대한 잔치", "전설의 잔치"],
    "Oil": ["고사리 오일", "올리브 오일", "호박 오일", "화산 오일"],
},
"Chinese_Traditional": {
    "Meat": ["普通牛排", "多汁牛排", "油花牛排", "沙朗", "肋眼", "丁骨", "菲力", "和牛", "傳說牛排"],
    "Grill": ["營火烤架", "石板烤架", "鐵製烤架", "雙層鐵烤架", "熔岩烤架", "火山烤架"],
    "Scraper": ["木製刮刀", "石製刮刀", "鐵製刮刀", "黃金刮刀"],
    "BreakTime": ["小憩片刻", "點心時間", "午睡", "公休日"],
    "Kitchen": ["洞穴廚房", "木造廚房", "磚造廚房", "皇家廚房"],
    "Storage": ["葉片托盤", "陶土托盤", "石製托盤", "巨型托盤"],
    "Heart": ["溫暖歡迎", "善良之心", "黃金之心", "傳說之心"],
    "Interior": ["原木長椅", "竹製餐桌", "琥珀吊燈", "皇家宴會廳"],
    "AutoGrill": ["手搖自動烤架", "蒸汽自動烤架", "齒輪自動烤架", "岩漿自動烤架"],
    "FullSteak": ["滿盤牛排包", "家庭拼盤", "豪華盛宴", "傳說盛宴"],
    "Oil": ["蕨葉油", "橄欖油", "琥珀油", "火山油"],
},
"Chinese_Simplified": {
    "Meat": ["普通牛排", "多汁牛排", "雪花牛排", "西冷", "肉眼", "T骨", "菲力", "和牛", "传说牛排"],
    "Grill": ["营火烤架", "石板烤架", "铁制烤架", "双层铁烤架", "熔岩烤架", "火山烤架"],
    "Scraper": ["木制刮刀", "石制刮刀", "铁制刮刀", "黄金刮刀"],
    "BreakTime": ["小憩片刻", "点心时间", "午睡", "公休日"],
    "Kitchen": ["洞穴厨房", "木造厨房", "砖砌厨房", "皇家厨房"],
    "Storage": ["叶片托盘", "陶土托盘", "石制托盘", "巨型托盘"],
    "Heart": ["温暖欢迎", "善良之心", "黄金之心", "传说之心"],
    "Interior": ["原木长椅", "竹制餐桌", "琥珀吊灯", "皇家宴会厅"],
    "AutoGrill": ["手摇自动烤架", "蒸汽自动烤架", "齿轮自动烤架", "岩浆自动烤架"],
    "FullSteak": ["满盘牛排包", "家庭拼盘", "豪华盛宴", "传说盛宴"],
    "Oil": ["蕨叶油", "橄榄油", "琥珀油", "火山油"],
},
"Indonesia_Ind": {
    "Meat": ["Steak Biasa", "Steak Juicy", "Steak Marbling", "Sirloin", "Ribeye", "T-Bone", "Tenderloin", "Wagyu", "Steak Legendaris"],
    "Grill": ["Panggangan Api Unggun", "Panggangan Batu", "Panggangan Besi", "Panggangan Besi Ganda", "Panggangan Lava", "Panggangan Gunung Api"],
    "Scraper": ["Pengikis Kayu", "Pengikis Batu", "Pengikis Besi", "Pengikis Emas"],
    "BreakTime": ["Rehat Sejenak", "Waktu Camilan", "Tidur Siang", "Hari Libur"],
    "Kitchen": ["Dapur Gua", "Dapur Kayu", "Dapur Bata", "Dapur Kerajaan"],
    "Storage": ["Nampan Daun", "Nampan Tanah Liat", "Nampan Batu", "Nampan Raksasa"],
    "Heart": ["Sambutan Hangat", "Hati Baik", "Hati Emas", "Hati Legendaris"],
    "Interior": ["Bangku Kayu", "Meja Bambu", "Lampu Amber", "Ruang Makan Kerajaan"],
    "AutoGrill": ["Panggangan Otomatis Engkol", "Panggangan Otomatis Uap", "Panggangan Otomatis Roda Gigi", "Panggangan Otomatis Magma"],
    "FullSteak": ["Paket Steak Penuh", "Piring Keluarga", "Pesta Besar", "Pesta Legendaris"],
    "Oil": ["Minyak Pakis", "Minyak Zaitun", "Minyak Amber", "Minyak Vulkanik"],
},
"German_de": {
    "Meat": ["Einfaches Steak", "Saftiges Steak", "Marmoriertes Steak", "Rumpsteak", "Entrecôte", "T-Bone", "Filet", "Wagyu", "Legendäres Steak"],
    "Grill": ["Lagerfeuergrill", "Steingrill", "Eisengrill", "Doppelter Eisengrill", "Lavagrill", "Vulkangrill"],
    "Scraper": ["Holzschaber", "Steinschaber", "Eisenschaber", "Goldschaber"],
    "BreakTime": ["Kurze Pause", "Snackpause", "Siesta", "Ruhetag"],
    "Kitchen": ["Höhlenküche", "Holzküche", "Ziegelküche", "Königsküche"],
    "Storage": ["Blatttabletts", "Tontabletts", "Steintabletts", "Riesentabletts"],
    "Heart": ["Herzlicher Empfang", "Gutes Herz", "Goldenes Herz", "Legendäres Herz"],
    "Interior": ["Baumstammbänke", "Bambustische", "Bernsteinlampen", "Königlicher Speisesaal"],
    "AutoGrill": ["Kurbel-Autogrill", "Dampf-Autogrill", "Uhrwerk-Autogrill", "Magma-Autogrill"],
    "FullSteak": ["Steakplatte", "Familienplatte", "Großes Festmahl", "Legendäres Festmahl"],
    "Oil": ["Farnöl", "Olivenöl", "Bernsteinöl", "Vulkanöl"],
},
"Spanish": {
    "Meat": ["Filete sencillo", "Filete jugoso", "Filete marmolado", "Lomo bajo", "Entrecot", "T-Bone", "Solomillo", "Wagyu", "Filete legendario"],
    "Grill": ["Parrilla de fogata", "Parrilla de piedra", "Parrilla de hierro", "Parrilla doble de hierro", "Parrilla de lava", "Parrilla volcánica"],
    "Scraper": ["Rasqueta de madera", "Rasqueta de piedra", "Rasqueta de hierro", "Rasqueta de oro"],
    "BreakTime": ["Pausa corta", "Merienda", "Siesta", "Día libre"],
    "Kitchen": ["Cocina de cueva", "Cocina de madera", "Cocina de ladrillo", "Cocina real"],
    "Storage": ["Bandejas de hoja", "Bandejas de barro", "Bandejas de piedra", "Bandejas gigantes"],
    "Heart": ["Bienvenida cálida", "Buen corazón", "Corazón de oro", "Corazón legendario"],
    "Interior": ["Bancos de troncos", "Mesas de bambú", "Lámparas de ámbar", "Comedor real"],
    "AutoGrill": ["Autoparrilla de manivela", "Autoparrilla de vapor", "Autoparrilla de engranajes", "Autoparrilla de magma"],
    "FullSteak": ["Parrillada", "Parrillada familiar", "Gran banquete", "Banquete legendario"],
    "Oil": ["Aceite de helecho", "Aceite de oliva", "Aceite de ámbar", "Aceite volcánico"],
},
}

DESCRIPTIONS = {
"English": {
    "Meat": "The meat you grill. Better grades sell for more.",
    "Grill": "Your grill plates. Each level adds room for more meat.",
    "Scraper": "Scrapers you get each shift, to clean burnt plates.",
    "BreakTime": "Break times you get each shift, to clear the queue.",
    "Kitchen": "Makes every piece cook faster.",
    "Storage": "How much cooked meat each tray holds.",
    "Heart": "Extra hearts in every shift.",
    "Interior": "Guests wait longer before they get angry.",
    "AutoGrill": "Plates that cook all by themselves.",
    "FullSteak": "Full steaks you get each shift, to fill every tray.",
    "Oil": "Well-done meat stays good longer before it burns.",
},
"JP": {
    "Meat": "焼くお肉のランク。ランクが高いほど高く売れます。",
    "Grill": "グリルの鉄板。レベルごとに焼ける数が増えます。",
    "Scraper": "毎シフトもらえるスクレーパー。焦げた鉄板をきれいにします。",
    "BreakTime": "毎シフトもらえる休憩タイム。行列をリセットします。",
    "Kitchen": "すべてのお肉が早く焼けるようになります。",
    "Storage": "トレーに置ける焼いたお肉の数です。",
    "Heart": "毎シフトのハートが増えます。",
    "Interior": "お客さんが怒るまで長く待ってくれます。",
    "AutoGrill": "自動でお肉を焼いてくれる鉄板です。",
    "FullSteak": "毎シフトもらえるフルステーキ。すべてのトレーを満タンにします。",
    "Oil": "ウェルダンのお肉が焦げるまでの時間が長くなります。",
},
"Korean": {
    "Meat": "굽는 고기의 등급. 등급이 높을수록 비싸게 팔려요.",
    "Grill": "그릴 불판. 레벨마다 더 많은 고기를 구울 수 있어요.",
    "Scraper": "매 영업마다 받는 스크래퍼. 탄 불판을 닦아 줘요.",
    "BreakTime": "매 영업마다 받는 휴식 시간. 대기 손님을 정리해 줘요.",
    "Kitchen": "모든 고기가 더 빨리 익어요.",
    "Storage": "쟁반마다 담을 수 있는 익힌 고기의 수예요.",
    "Heart": "매 영업의 하트가 늘어나요.",
    "Interior": "손님이 화내기 전까지 더 오래 기다려요.",
    "AutoGrill": "스스로 고기를 굽는 불판이에요.",
    "FullSteak": "매 영업마다 받는 풀 스테이크. 모든 쟁반을 가득 채워요.",
    "Oil": "웰던 고기가 타기 전까지 더 오래 버텨요.",
},
"Chinese_Traditional": {
    "Meat": "燒烤用的肉品等級。等級越高，賣得越貴。",
    "Grill": "烤架的烤盤。每升一級就能多烤幾塊肉。",
    "Scraper": "每次營業可獲得的刮刀，用來清理燒焦的烤盤。",
    "BreakTime": "每次營業可獲得的休息時間，能清空排隊的客人。",
    "Kitchen": "讓每塊肉都熟得更快。",
    "Storage": "每個托盤能放的熟肉數量。",
    "Heart": "每次營業的愛心增加。",
    "Interior": "客人生氣前能等得更久。",
    "AutoGrill": "會自己烤肉的烤盤。",
    "FullSteak": "每次營業可獲得的滿盤牛排，能一次裝滿所有托盤。",
    "Oil": "全熟的肉能撐得更久才燒焦。",
},
"Chinese_Simplified": {
    "Meat": "烧烤用的肉品等级。等级越高，卖得越贵。",
    "Grill": "烤架的烤盘。每升一级就能多烤几块肉。",
    "Scraper": "每次营业可获得的刮刀，用来清理烧焦的烤盘。",
    "BreakTime": "每次营业可获得的休息时间，能清空排队的客人。",
    "Kitchen": "让每块肉都熟得更快。",
    "Storage": "每个托盘能放的熟肉数量。",
    "Heart": "每次营业的爱心增加。",
    "Interior": "客人生气前能等得更久。",
    "AutoGrill": "会自己烤肉的烤盘。",
    "FullSteak": "每次营业可获得的满盘牛排，能一次装满所有托盘。",
    "Oil": "全熟的肉能撑得更久才烤焦。",
},
"Indonesia_Ind": {
    "Meat": "Daging yang kamu panggang. Kelas lebih tinggi, harga jual lebih mahal.",
    "Grill": "Pelat panggangan. Tiap level menambah tempat untuk daging.",
    "Scraper": "Pengikis yang kamu dapat tiap shift, untuk membersihkan pelat gosong.",
    "BreakTime": "Waktu istirahat yang kamu dapat tiap shift, untuk mengosongkan antrean.",
    "Kitchen": "Semua daging matang lebih cepat.",
    "Storage": "Banyaknya daging matang yang muat di tiap nampan.",
    "Heart": "Hati tambahan di setiap shift.",
    "Interior": "Tamu menunggu lebih lama sebelum marah.",
    "AutoGrill": "Pelat yang memanggang sendiri.",
    "FullSteak": "Steak penuh yang kamu dapat tiap shift, untuk mengisi semua nampan.",
    "Oil": "Daging well done lebih lama bertahan sebelum gosong.",
},
"German_de": {
    "Meat": "Das Fleisch auf deinem Grill. Bessere Sorten bringen mehr ein.",
    "Grill": "Deine Grillplatten. Jede Stufe schafft Platz für mehr Fleisch.",
    "Scraper": "Schaber pro Schicht, um verbrannte Platten zu säubern.",
    "BreakTime": "Pausen pro Schicht, um die Warteschlange zu leeren.",
    "Kitchen": "Jedes Stück gart schneller.",
    "Storage": "So viel gegartes Fleisch passt auf jedes Tablett.",
    "Heart": "Mehr Herzen in jeder Schicht.",
    "Interior": "Gäste warten länger, bevor sie sauer werden.",
    "AutoGrill": "Platten, die ganz von selbst grillen.",
    "FullSteak": "Steakplatten pro Schicht, um jedes Tablett zu füllen.",
    "Oil": "Durchgebratenes Fleisch verbrennt später.",
},
"Spanish": {
    "Meat": "La carne que asas. Cuanto mejor, más cara se vende.",
    "Grill": "Las placas de tu parrilla. Cada nivel deja sitio para más carne.",
    "Scraper": "Rasquetas por turno para limpiar placas quemadas.",
    "BreakTime": "Descansos por turno para vaciar la cola.",
    "Kitchen": "Cada pieza se hace más rápido.",
    "Storage": "Cuánta carne hecha cabe en cada bandeja.",
    "Heart": "Más corazones en cada turno.",
    "Interior": "Los clientes esperan más antes de enfadarse.",
    "AutoGrill": "Placas que asan solas.",
    "FullSteak": "Parrilladas por turno para llenar todas las bandejas.",
    "Oil": "La carne muy hecha tarda más en quemarse.",
},
}


def block(lang):
    lines = [BEGIN]
    for part in PARTS:
        tiers = TIERS[lang][part]
        if len(tiers) != len(TIERS["English"][part]):
            sys.exit(f"{lang} {part}: {len(tiers)} names, English has {len(TIERS['English'][part])}")
        # Name numbers start at 1, as the upgrade tables count them.
        for number, name in enumerate(tiers, 1):
            lines.append(f"Item_Name_{part}_{number} = " + LEVEL[lang].format(t=name))
        for number in range(1, len(tiers) + 1):
            lines.append(f"Item_Description_{part}_{number} = {DESCRIPTIONS[lang][part]}")
    lines.append(END)
    return "\n".join(lines) + "\n"


def main():
    for lang in TIERS:
        path = os.path.join(DATA, lang + ".txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if BEGIN in text:
            head = text[: text.index(BEGIN)]
            tail = text[text.index(END) + len(END):].lstrip("\n") if END in text else ""
        else:
            head, tail = text.rstrip("\n") + "\n\n", ""
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(head + block(lang) + tail)


if __name__ == "__main__":
    main()
