#!/usr/bin/env python3
"""Writes the quest chain's titles and stories into the eight string tables.

Every quest of content/tables/QuestData.csv gets "Q.Title_<n>" (the panel's heading)
and "Q.Story_<n>" (the speaker's words and, on its own line, exactly what to do; the
game fills the quest's goal into {0}). Both are built from the quest's family and goal
with the templates below, and the target names (guests, items, temple units,
offerings) come from each language's own table, so a renamed guest is renamed in
its quests too:

    python3 content/strings/quests.py

It rewrites the block between the two marker lines at the end of each
resources/Data/<language>.txt and leaves the rest of the file alone. The build's key
check (ctest -R lockeys) fails when a quest of the table has no title or story.
"""
import csv
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "resources", "Data")
TABLE = os.path.join(ROOT, "content", "tables", "QuestData.csv")
BEGIN = "// ---- Quest titles and stories (written by content/strings/quests.py; edit there) ----"
END = "// ---- end of quest titles and stories ----"
LANGS = ["English", "JP", "Korean", "Chinese_Traditional", "Chinese_Simplified", "Indonesia_Ind",
         "German_de", "Spanish"]


def family(code):
    """The template family of a quest code, and the key of its target name (or None)."""
    n = code % 100
    if 1 <= code <= 198:
        return ("guest_any" if n == 0 else "guest"), "guest_%d" % n
    if code == 200:
        return "upgrade_any", None
    if 201 <= code <= 298:
        return "level", "Item_Name_%d" % n
    if 300 <= code <= 398:
        return ("money_any" if n == 0 else "money"), "guest_%d" % n
    if 400 <= code <= 498:
        return ("use_any" if n == 0 else "use"), "Item_Name_%d" % (code - 400)
    if code == 500:
        return "spend", None
    if code == 501:
        return "spend_ruby", None
    if 600 <= code <= 698:
        return ("bmeat_any" if n == 0 else "bmeat"), "guest_%d" % n
    if 700 <= code <= 798:
        return ("bmoney_any" if n == 0 else "bmoney"), "guest_%d" % n
    if 800 <= code <= 898:
        return ("gift_any" if n == 0 else "gift"), "Item_Name_%d" % n
    if 900 <= code <= 998:
        return "ruby", None
    if 1000 <= code <= 1098:
        return "grill", None
    if code == 1100:
        return "bonus", None
    if 1200 <= code <= 1207:
        return "shift%d" % n, None
    if code == 1300:
        return "build", "Tem_Name_%d"  # filled with the goal
    if 1301 <= code <= 1398:
        return "temple_level", "Tem_Name_%d" % (n - 1)
    if code == 1400:
        return "offer_any", None
    if 1401 <= code <= 1406:
        return "offer", "Offering_Text_%d" % n
    if code == 1407:
        return "offer_coins", None
    if code == 1408:
        return "offer_rubies", None
    if code == 1500:
        return "achieve", None
    raise SystemExit("quest code %d has no text family; add one to quests.py" % code)


# Per family: (title, what to do, what to do when the goal is 1). {t} is the target
# name, {g} the goal.
TEXT = {
"English": {
    "guest": ("A Visit from {t}", "Serve {g} {t} guests.", "Serve one {t} guest."),
    "guest_any": ("Full House", "Serve {g} guests.", "Serve one guest."),
    "upgrade_any": ("Sharpen Up", "Buy {g} upgrades, temple buildings or temple level-ups.", "Buy one upgrade, temple building or temple level-up."),
    "level": ("A Better {t}", "Raise {t} to level {g}.", None),
    "money": ("{t} Pay Well", "Earn {g} coins from {t} guests.", None),
    "money_any": ("Busy Till", "Earn {g} coins from satisfied guests.", None),
    "use": ("Handy {t}", "Use {t} {g} times during shifts.", "Use {t} once during a shift."),
    "use_any": ("Tools of the Trade", "Use items {g} times during shifts (scraper, break time or full steak).", None),
    "spend": ("Big Spender", "Spend {g} coins (meat, upgrades, temple).", None),
    "spend_ruby": ("Ruby Spender", "Spend {g} rubies (upgrades, temple).", None),
    "bmeat": ("Meat from {t}", "Get {g} bonus meat from {t} guests.", None),
    "bmeat_any": ("Extra Meat", "Get {g} bonus meat from guests.", None),
    "bmoney": ("Tips from {t}", "Get {g} bonus coins from {t} guests.", None),
    "bmoney_any": ("Generous Tips", "Get {g} bonus coins from guests.", None),
    "gift": ("Gift: {t}", "Receive {t} {g} times as a guest's gift.", "Receive {t} once as a guest's gift."),
    "gift_any": ("Guest Gifts", "Receive {g} items as guests' gifts.", "Receive one item as a guest's gift."),
    "ruby": ("Ruby Hunter", "Collect {g} rubies.", None),
    "grill": ("Busy Grill", "Lay {g} pieces of meat on the grill.", None),
    "bonus": ("Lucky Bonus", "Claim {g} bonus rewards (mail, buff boxes or the pass).", "Claim one bonus reward (mail, a buff box or the pass)."),
    "shift0": ("Record Takings", "Sell {g} coins of meat in one shift.", None),
    "shift1": ("The Big Sale", "Make one sale worth {g} coins in a single shift.", None),
    "shift2": ("Bonus Rush", "Earn {g} coins from bonus-coin sales in one shift.", None),
    "shift3": ("Ruby Shift", "Earn {g} rubies in one shift.", None),
    "shift4": ("Crowd Puller", "Welcome {g} guests in one shift.", None),
    "shift5": ("Happy Crowd", "Serve {g} guests in one shift.", None),
    "shift6": ("Grill Marathon", "Lay {g} pieces of meat on the grill in one shift.", None),
    "shift7": ("Meat Bonanza", "Get {g} bonus meat in one shift.", None),
    "build": ("Build the {t}", "Build the {t} at the temple.", None),
    "temple_level": ("A Grander {t}", "Raise the {t} at the temple to level {g}.", None),
    "offer_any": ("Faithful Offerings", "Make {g} offerings at the temple.", None),
    "offer": ("Offering: {t}", "Offer {g} {t} at the temple.", None),
    "offer_coins": ("Temple Blessing", "Receive {g} coins from temple offerings.", None),
    "offer_rubies": ("Ruby Blessing", "Receive {g} rubies from temple offerings.", None),
    "achieve": ("Proud Chef", "Claim {g} achievement rewards.", "Claim one achievement reward."),
},
"JP": {
    "guest": ("{t}がやって来た", "{t}を{g}人もてなそう。", None),
    "guest_any": ("満席御礼", "お客さんを{g}人もてなそう。", None),
    "upgrade_any": ("腕を磨こう", "強化・神殿の建設・神殿のレベルアップを合わせて{g}回しよう。", None),
    "level": ("もっといい{t}", "{t}をレベル{g}にしよう。", None),
    "money": ("{t}はお得意さま", "{t}のお客さんから{g}コインかせごう。", None),
    "money_any": ("大繁盛", "満足したお客さんから{g}コインかせごう。", None),
    "use": ("便利な{t}", "営業中に{t}を{g}回使おう。", None),
    "use_any": ("道具の達人", "営業中にアイテム（スクレーパー・休憩タイム・フルステーキ）を{g}回使おう。", None),
    "spend": ("太っ腹", "{g}コイン使おう（お肉・強化・神殿）。", None),
    "spend_ruby": ("ルビーの使い道", "{g}ルビー使おう（強化・神殿）。", None),
    "bmeat": ("{t}のおまけ", "{t}のお客さんからボーナス肉を{g}個もらおう。", None),
    "bmeat_any": ("おまけのお肉", "お客さんからボーナス肉を{g}個もらおう。", None),
    "bmoney": ("{t}のチップ", "{t}のお客さんからボーナスコインを{g}もらおう。", None),
    "bmoney_any": ("気前のいいチップ", "お客さんからボーナスコインを{g}もらおう。", None),
    "gift": ("プレゼント：{t}", "お客さんのプレゼントで{t}を{g}回もらおう。", None),
    "gift_any": ("お客さんのプレゼント", "お客さんのプレゼントでアイテムを{g}個もらおう。", None),
    "ruby": ("ルビーハンター", "ルビーを{g}個集めよう。", None),
    "grill": ("大忙しのグリル", "グリルにお肉を{g}枚のせよう。", None),
    "bonus": ("ラッキーボーナス", "ボーナス報酬（メール・バフボックス・パス）を{g}回受け取ろう。", None),
    "shift0": ("売上記録", "1回の営業で{g}コイン分のお肉を売ろう。", None),
    "shift1": ("大きな売上", "1回の営業で、1回{g}コインの売上を出そう。", None),
    "shift2": ("ボーナスラッシュ", "1回の営業で、ボーナスコインの売上を{g}コイン出そう。", None),
    "shift3": ("ルビー営業", "1回の営業でルビーを{g}個かせごう。", None),
    "shift4": ("人気店", "1回の営業でお客さんを{g}人迎えよう。", None),
    "shift5": ("みんな笑顔", "1回の営業でお客さんを{g}人もてなそう。", None),
    "shift6": ("グリルマラソン", "1回の営業でグリルにお肉を{g}枚のせよう。", None),
    "shift7": ("お肉どっさり", "1回の営業でボーナス肉を{g}個もらおう。", None),
    "build": ("{t}を建てよう", "神殿に{t}を建てよう。", None),
    "temple_level": ("立派な{t}", "神殿の{t}をレベル{g}にしよう。", None),
    "offer_any": ("熱心なお供え", "神殿で{g}回お供えしよう。", None),
    "offer": ("お供え：{t}", "神殿に{t}を{g}お供えしよう。", None),
    "offer_coins": ("神殿の恵み", "神殿へのお供えで{g}コイン受け取ろう。", None),
    "offer_rubies": ("ルビーの恵み", "神殿へのお供えで{g}ルビー受け取ろう。", None),
    "achieve": ("誇り高きシェフ", "実績の報酬を{g}回受け取ろう。", None),
},
"Korean": {
    "guest": ("{t} 손님이 왔어요", "{t} 손님을 {g}명 대접하세요.", None),
    "guest_any": ("만석", "손님을 {g}명 대접하세요.", None),
    "upgrade_any": ("실력 향상", "강화, 신전 건설, 신전 레벨업을 합쳐 {g}번 하세요.", None),
    "level": ("더 좋은 {t}", "{t}을(를) 레벨 {g}까지 올리세요.", None),
    "money": ("단골 {t}", "{t} 손님에게서 {g}코인을 버세요.", None),
    "money_any": ("대박 매출", "만족한 손님에게서 {g}코인을 버세요.", None),
    "use": ("편리한 {t}", "영업 중에 {t}을(를) {g}번 사용하세요.", None),
    "use_any": ("도구의 달인", "영업 중에 아이템(스크래퍼, 휴식 시간, 풀 스테이크)을 {g}번 사용하세요.", None),
    "spend": ("큰손", "{g}코인을 쓰세요 (고기, 강화, 신전).", None),
    "spend_ruby": ("루비 쓰기", "{g}루비를 쓰세요 (강화, 신전).", None),
    "bmeat": ("{t}의 덤", "{t} 손님에게서 보너스 고기를 {g}개 받으세요.", None),
    "bmeat_any": ("덤 고기", "손님에게서 보너스 고기를 {g}개 받으세요.", None),
    "bmoney": ("{t}의 팁", "{t} 손님에게서 보너스 코인을 {g} 받으세요.", None),
    "bmoney_any": ("넉넉한 팁", "손님에게서 보너스 코인을 {g} 받으세요.", None),
    "gift": ("선물: {t}", "손님의 선물로 {t}을(를) {g}번 받으세요.", None),
    "gift_any": ("손님의 선물", "손님의 선물로 아이템을 {g}개 받으세요.", None),
    "ruby": ("루비 사냥꾼", "루비를 {g}개 모으세요.", None),
    "grill": ("바쁜 그릴", "그릴에 고기를 {g}개 올리세요.", None),
    "bonus": ("행운의 보너스", "보너스 보상(우편, 버프 상자, 패스)을 {g}번 받으세요.", None),
    "shift0": ("매출 기록", "한 번의 영업에서 고기를 {g}코인어치 파세요.", None),
    "shift1": ("대박 판매", "한 번의 영업에서 한 번에 {g}코인을 파세요.", None),
    "shift2": ("보너스 러시", "한 번의 영업에서 보너스 코인 판매로 {g}코인을 버세요.", None),
    "shift3": ("루비 영업", "한 번의 영업에서 루비를 {g}개 버세요.", None),
    "shift4": ("인기 맛집", "한 번의 영업에서 손님을 {g}명 맞이하세요.", None),
    "shift5": ("모두 행복", "한 번의 영업에서 손님을 {g}명 대접하세요.", None),
    "shift6": ("그릴 마라톤", "한 번의 영업에서 그릴에 고기를 {g}개 올리세요.", None),
    "shift7": ("고기 풍년", "한 번의 영업에서 보너스 고기를 {g}개 받으세요.", None),
    "build": ("{t} 건설", "신전에 {t}을(를) 지으세요.", None),
    "temple_level": ("더 멋진 {t}", "신전의 {t}을(를) 레벨 {g}까지 올리세요.", None),
    "offer_any": ("정성 어린 공물", "신전에 공물을 {g}번 바치세요.", None),
    "offer": ("공물: {t}", "신전에 {t}을(를) {g} 바치세요.", None),
    "offer_coins": ("신전의 축복", "신전 공물로 {g}코인을 받으세요.", None),
    "offer_rubies": ("루비의 축복", "신전 공물로 {g}루비를 받으세요.", None),
    "achieve": ("자랑스러운 셰프", "업적 보상을 {g}번 받으세요.", None),
},
"Chinese_Traditional": {
    "guest": ("{t}來了", "招待{g}位{t}客人。", None),
    "guest_any": ("高朋滿座", "招待{g}位客人。", None),
    "upgrade_any": ("精益求精", "完成強化、神殿建造或神殿升級共{g}次。", None),
    "level": ("更好的{t}", "把{t}提升到{g}級。", None),
    "money": ("{t}出手大方", "從{t}客人身上賺到{g}金幣。", None),
    "money_any": ("生意興隆", "從滿意的客人身上賺到{g}金幣。", None),
    "use": ("好用的{t}", "在營業中使用{t}{g}次。", None),
    "use_any": ("道具達人", "在營業中使用道具（刮刀、休息時間或滿盤牛排）{g}次。", None),
    "spend": ("揮金如土", "花掉{g}金幣（肉、強化、神殿）。", None),
    "spend_ruby": ("紅寶石的用處", "花掉{g}紅寶石（強化、神殿）。", None),
    "bmeat": ("{t}的加碼", "從{t}客人那裡獲得{g}份獎勵肉。", None),
    "bmeat_any": ("額外的肉", "從客人那裡獲得{g}份獎勵肉。", None),
    "bmoney": ("{t}的小費", "從{t}客人那裡獲得{g}獎勵金幣。", None),
    "bmoney_any": ("慷慨的小費", "從客人那裡獲得{g}獎勵金幣。", None),
    "gift": ("禮物：{t}", "從客人的禮物中獲得{t}{g}次。", None),
    "gift_any": ("客人的禮物", "從客人的禮物中獲得{g}個道具。", None),
    "ruby": ("紅寶石獵人", "收集{g}顆紅寶石。", None),
    "grill": ("忙碌的烤架", "在烤架上放{g}塊肉。", None),
    "bonus": ("幸運獎勵", "領取獎勵{g}次（信件、增益箱或通行證）。", None),
    "shift0": ("營業額紀錄", "在一次營業中賣出{g}金幣的肉。", None),
    "shift1": ("大筆生意", "在一次營業中做成一筆{g}金幣的生意。", None),
    "shift2": ("獎勵熱潮", "在一次營業中從獎勵金幣銷售賺到{g}金幣。", None),
    "shift3": ("紅寶石營業", "在一次營業中賺到{g}顆紅寶石。", None),
    "shift4": ("人氣名店", "在一次營業中迎接{g}位客人。", None),
    "shift5": ("皆大歡喜", "在一次營業中招待{g}位客人。", None),
    "shift6": ("烤肉馬拉松", "在一次營業中在烤架上放{g}塊肉。", None),
    "shift7": ("滿滿的肉", "在一次營業中獲得{g}份獎勵肉。", None),
    "build": ("建造{t}", "在神殿建造{t}。", None),
    "temple_level": ("更宏偉的{t}", "把神殿的{t}提升到{g}級。", None),
    "offer_any": ("虔誠供奉", "在神殿供奉{g}次。", None),
    "offer": ("供奉：{t}", "在神殿供奉{g}{t}。", None),
    "offer_coins": ("神殿的祝福", "從神殿供奉中收到{g}金幣。", None),
    "offer_rubies": ("紅寶石的祝福", "從神殿供奉中收到{g}紅寶石。", None),
    "achieve": ("驕傲的廚師", "領取成就獎勵{g}次。", None),
},
"Chinese_Simplified": {
    "guest": ("{t}来了", "招待{g}位{t}客人。", None),
    "guest_any": ("座无虚席", "招待{g}位客人。", None),
    "upgrade_any": ("精益求精", "完成强化、神殿建造或神殿升级共{g}次。", None),
    "level": ("更好的{t}", "把{t}提升到{g}级。", None),
    "money": ("{t}出手大方", "从{t}客人身上赚到{g}金币。", None),
    "money_any": ("生意兴隆", "从满意的客人身上赚到{g}金币。", None),
    "use": ("好用的{t}", "在营业中使用{t}{g}次。", None),
    "use_any": ("道具达人", "在营业中使用道具（刮刀、休息时间或满盘牛排）{g}次。", None),
    "spend": ("挥金如土", "花掉{g}金币（肉、强化、神殿）。", None),
    "spend_ruby": ("红宝石的用处", "花掉{g}红宝石（强化、神殿）。", None),
    "bmeat": ("{t}的加码", "从{t}客人那里获得{g}份奖励肉。", None),
    "bmeat_any": ("额外的肉", "从客人那里获得{g}份奖励肉。", None),
    "bmoney": ("{t}的小费", "从{t}客人那里获得{g}奖励金币。", None),
    "bmoney_any": ("慷慨的小费", "从客人那里获得{g}奖励金币。", None),
    "gift": ("礼物：{t}", "从客人的礼物中获得{t}{g}次。", None),
    "gift_any": ("客人的礼物", "从客人的礼物中获得{g}个道具。", None),
    "ruby": ("红宝石猎人", "收集{g}颗红宝石。", None),
    "grill": ("忙碌的烤架", "在烤架上放{g}块肉。", None),
    "bonus": ("幸运奖励", "领取奖励{g}次（邮件、增益箱或通行证）。", None),
    "shift0": ("营业额纪录", "在一次营业中卖出{g}金币的肉。", None),
    "shift1": ("大单生意", "在一次营业中做成一笔{g}金币的生意。", None),
    "shift2": ("奖励热潮", "在一次营业中从奖励金币销售赚到{g}金币。", None),
    "shift3": ("红宝石营业", "在一次营业中赚到{g}颗红宝石。", None),
    "shift4": ("人气名店", "在一次营业中迎接{g}位客人。", None),
    "shift5": ("皆大欢喜", "在一次营业中招待{g}位客人。", None),
    "shift6": ("烤肉马拉松", "在一次营业中在烤架上放{g}块肉。", None),
    "shift7": ("满满的肉", "在一次营业中获得{g}份奖励肉。", None),
    "build": ("建造{t}", "在神殿建造{t}。", None),
    "temple_level": ("更宏伟的{t}", "把神殿的{t}提升到{g}级。", None),
    "offer_any": ("虔诚供奉", "在神殿供奉{g}次。", None),
    "offer": ("供奉：{t}", "在神殿供奉{g}{t}。", None),
    "offer_coins": ("神殿的祝福", "从神殿供奉中收到{g}金币。", None),
    "offer_rubies": ("红宝石的祝福", "从神殿供奉中收到{g}红宝石。", None),
    "achieve": ("骄傲的厨师", "领取成就奖励{g}次。", None),
},
"Indonesia_Ind": {
    "guest": ("Kunjungan {t}", "Layani {g} tamu {t}.", None),
    "guest_any": ("Rumah Makan Penuh", "Layani {g} tamu.", None),
    "upgrade_any": ("Makin Hebat", "Lakukan {g} peningkatan, pembangunan kuil atau kenaikan level kuil.", None),
    "level": ("{t} yang Lebih Baik", "Naikkan {t} ke level {g}.", None),
    "money": ("{t} Royal", "Dapatkan {g} koin dari tamu {t}.", None),
    "money_any": ("Kasir Sibuk", "Dapatkan {g} koin dari tamu yang puas.", None),
    "use": ("{t} Andalan", "Gunakan {t} {g} kali selama shift.", "Gunakan {t} sekali selama shift."),
    "use_any": ("Ahli Peralatan", "Gunakan item {g} kali selama shift (pengikis, waktu istirahat, steak penuh).", None),
    "spend": ("Boros", "Belanjakan {g} koin (daging, peningkatan, kuil).", None),
    "spend_ruby": ("Belanja Ruby", "Belanjakan {g} ruby (peningkatan, kuil).", None),
    "bmeat": ("Daging dari {t}", "Dapatkan {g} daging bonus dari tamu {t}.", None),
    "bmeat_any": ("Daging Tambahan", "Dapatkan {g} daging bonus dari tamu.", None),
    "bmoney": ("Tip dari {t}", "Dapatkan {g} koin bonus dari tamu {t}.", None),
    "bmoney_any": ("Tip Murah Hati", "Dapatkan {g} koin bonus dari tamu.", None),
    "gift": ("Hadiah: {t}", "Terima {t} {g} kali sebagai hadiah tamu.", "Terima {t} sekali sebagai hadiah tamu."),
    "gift_any": ("Hadiah Tamu", "Terima {g} item sebagai hadiah tamu.", None),
    "ruby": ("Pemburu Ruby", "Kumpulkan {g} ruby.", None),
    "grill": ("Panggangan Sibuk", "Letakkan {g} potong daging di panggangan.", None),
    "bonus": ("Bonus Beruntung", "Ambil {g} hadiah bonus (surat, kotak buff atau pass).", None),
    "shift0": ("Rekor Penjualan", "Jual daging senilai {g} koin dalam satu shift.", None),
    "shift1": ("Penjualan Besar", "Buat satu penjualan senilai {g} koin dalam satu shift.", None),
    "shift2": ("Serbuan Bonus", "Dapatkan {g} koin dari penjualan koin bonus dalam satu shift.", None),
    "shift3": ("Shift Ruby", "Dapatkan {g} ruby dalam satu shift.", None),
    "shift4": ("Ramai Pengunjung", "Sambut {g} tamu dalam satu shift.", None),
    "shift5": ("Semua Senang", "Layani {g} tamu dalam satu shift.", None),
    "shift6": ("Maraton Panggang", "Letakkan {g} potong daging di panggangan dalam satu shift.", None),
    "shift7": ("Banjir Daging", "Dapatkan {g} daging bonus dalam satu shift.", None),
    "build": ("Bangun {t}", "Bangun {t} di kuil.", None),
    "temple_level": ("{t} yang Megah", "Naikkan {t} di kuil ke level {g}.", None),
    "offer_any": ("Persembahan Setia", "Berikan {g} persembahan di kuil.", None),
    "offer": ("Persembahan: {t}", "Persembahkan {g} {t} di kuil.", None),
    "offer_coins": ("Berkah Kuil", "Terima {g} koin dari persembahan kuil.", None),
    "offer_rubies": ("Berkah Ruby", "Terima {g} ruby dari persembahan kuil.", None),
    "achieve": ("Koki Bangga", "Ambil {g} hadiah pencapaian.", None),
},
"German_de": {
    "guest": ("Besuch: {t}", "Bediene {g} Gäste der Art {t}.", "Bediene einen Gast der Art {t}."),
    "guest_any": ("Volles Haus", "Bediene {g} Gäste.", "Bediene einen Gast."),
    "upgrade_any": ("Immer besser", "Kaufe {g} Verbesserungen, Tempelbauten oder Tempel-Stufen.", "Kaufe eine Verbesserung, einen Tempelbau oder eine Tempel-Stufe."),
    "level": ("Besser: {t}", "Bringe {t} auf Stufe {g}.", None),
    "money": ("Gute Kundschaft: {t}", "Verdiene {g} Münzen an Gästen der Art {t}.", None),
    "money_any": ("Volle Kasse", "Verdiene {g} Münzen an zufriedenen Gästen.", None),
    "use": ("Praktisch: {t}", "Setze in Schichten {g}-mal {t} ein.", "Setze in einer Schicht einmal {t} ein."),
    "use_any": ("Werkzeugmeister", "Setze in Schichten {g}-mal Gegenstände ein (Schaber, Pause oder Steakplatte).", None),
    "spend": ("Spendierhosen", "Gib {g} Münzen aus (Fleisch, Verbesserungen, Tempel).", None),
    "spend_ruby": ("Rubine ausgeben", "Gib {g} Rubine aus (Verbesserungen, Tempel).", None),
    "bmeat": ("Extra-Fleisch: {t}", "Erhalte {g} Bonusfleisch von Gästen der Art {t}.", None),
    "bmeat_any": ("Extra-Fleisch", "Erhalte {g} Bonusfleisch von Gästen.", None),
    "bmoney": ("Trinkgeld: {t}", "Erhalte {g} Bonusmünzen von Gästen der Art {t}.", None),
    "bmoney_any": ("Großzügiges Trinkgeld", "Erhalte {g} Bonusmünzen von Gästen.", None),
    "gift": ("Geschenk: {t}", "Erhalte {g}-mal {t} als Geschenk eines Gastes.", "Erhalte einmal {t} als Geschenk eines Gastes."),
    "gift_any": ("Geschenke der Gäste", "Erhalte {g} Gegenstände als Geschenke von Gästen.", "Erhalte einen Gegenstand als Geschenk eines Gastes."),
    "ruby": ("Rubinjäger", "Sammle {g} Rubine.", None),
    "grill": ("Heißer Grill", "Lege {g} Stück Fleisch auf den Grill.", None),
    "bonus": ("Glücksbonus", "Hole dir {g} Bonusbelohnungen (Post, Buff-Kisten oder Pass).", "Hole dir eine Bonusbelohnung (Post, eine Buff-Kiste oder den Pass)."),
    "shift0": ("Umsatzrekord", "Verkaufe in einer Schicht Fleisch für {g} Münzen.", None),
    "shift1": ("Der große Verkauf", "Mache in einer Schicht einen Einzelverkauf von {g} Münzen.", None),
    "shift2": ("Bonusrausch", "Verdiene in einer Schicht {g} Münzen mit Bonusmünzen-Verkäufen.", None),
    "shift3": ("Rubinschicht", "Verdiene in einer Schicht {g} Rubine.", None),
    "shift4": ("Publikumsmagnet", "Empfange in einer Schicht {g} Gäste.", None),
    "shift5": ("Zufriedene Gäste", "Bediene in einer Schicht {g} Gäste.", None),
    "shift6": ("Grillmarathon", "Lege in einer Schicht {g} Stück Fleisch auf den Grill.", None),
    "shift7": ("Fleischsegen", "Erhalte in einer Schicht {g} Bonusfleisch.", None),
    "build": ("Baue: {t}", "Baue im Tempel: {t}.", None),
    "temple_level": ("Prächtiger: {t}", "Bringe im Tempel {t} auf Stufe {g}.", None),
    "offer_any": ("Treue Opfergaben", "Bringe im Tempel {g} Opfergaben dar.", None),
    "offer": ("Opfergabe: {t}", "Opfere im Tempel {g} {t}.", None),
    "offer_coins": ("Segen des Tempels", "Erhalte {g} Münzen durch Opfergaben im Tempel.", None),
    "offer_rubies": ("Rubinsegen", "Erhalte {g} Rubine durch Opfergaben im Tempel.", None),
    "achieve": ("Stolzer Chef", "Hole dir {g} Erfolgsbelohnungen.", "Hole dir eine Erfolgsbelohnung."),
},
"Spanish": {
    "guest": ("Visita de {t}", "Atiende a {g} clientes {t}.", "Atiende a un cliente {t}."),
    "guest_any": ("Casa llena", "Atiende a {g} clientes.", "Atiende a un cliente."),
    "upgrade_any": ("A mejorar", "Compra {g} mejoras, construcciones o niveles del templo.", "Compra una mejora, construcción o nivel del templo."),
    "level": ("Mejor {t}", "Sube {t} al nivel {g}.", None),
    "money": ("{t} paga bien", "Gana {g} monedas con clientes {t}.", None),
    "money_any": ("Caja llena", "Gana {g} monedas con clientes satisfechos.", None),
    "use": ("{t} a mano", "Usa {t} {g} veces durante los turnos.", "Usa {t} una vez durante un turno."),
    "use_any": ("Maestro de herramientas", "Usa objetos {g} veces durante los turnos (rasqueta, descanso o parrillada).", None),
    "spend": ("Manirroto", "Gasta {g} monedas (carne, mejoras, templo).", None),
    "spend_ruby": ("Gasto de rubíes", "Gasta {g} rubíes (mejoras, templo).", None),
    "bmeat": ("Carne de {t}", "Consigue {g} de carne extra de clientes {t}.", None),
    "bmeat_any": ("Carne extra", "Consigue {g} de carne extra de los clientes.", None),
    "bmoney": ("Propinas de {t}", "Consigue {g} monedas extra de clientes {t}.", None),
    "bmoney_any": ("Propinas generosas", "Consigue {g} monedas extra de los clientes.", None),
    "gift": ("Regalo: {t}", "Recibe {t} {g} veces como regalo de un cliente.", "Recibe {t} una vez como regalo de un cliente."),
    "gift_any": ("Regalos de clientes", "Recibe {g} objetos como regalos de clientes.", "Recibe un objeto como regalo de un cliente."),
    "ruby": ("Cazador de rubíes", "Reúne {g} rubíes.", None),
    "grill": ("Parrilla ocupada", "Pon {g} piezas de carne en la parrilla.", None),
    "bonus": ("Bonificación de suerte", "Reclama {g} recompensas extra (correo, cajas de mejora o el pase).", "Reclama una recompensa extra (correo, una caja de mejora o el pase)."),
    "shift0": ("Récord de ventas", "Vende carne por {g} monedas en un solo turno.", None),
    "shift1": ("La gran venta", "Haz una sola venta de {g} monedas en un turno.", None),
    "shift2": ("Fiebre de bonos", "Gana {g} monedas con ventas de monedas extra en un turno.", None),
    "shift3": ("Turno de rubíes", "Gana {g} rubíes en un solo turno.", None),
    "shift4": ("Imán de clientes", "Recibe a {g} clientes en un solo turno.", None),
    "shift5": ("Clientes felices", "Atiende a {g} clientes en un solo turno.", None),
    "shift6": ("Maratón de parrilla", "Pon {g} piezas de carne en la parrilla en un turno.", None),
    "shift7": ("Lluvia de carne", "Consigue {g} de carne extra en un solo turno.", None),
    "build": ("Construye: {t}", "Construye en el templo: {t}.", None),
    "temple_level": ("Más grandioso: {t}", "Sube {t} del templo al nivel {g}.", None),
    "offer_any": ("Ofrendas fieles", "Haz {g} ofrendas en el templo.", None),
    "offer": ("Ofrenda: {t}", "Ofrece {g} {t} en el templo.", None),
    "offer_coins": ("Bendición del templo", "Recibe {g} monedas de las ofrendas del templo.", None),
    "offer_rubies": ("Bendición de rubíes", "Recibe {g} rubíes de las ofrendas del templo.", None),
    "achieve": ("Chef orgulloso", "Reclama {g} recompensas de logros.", "Reclama una recompensa de logro."),
},
}

# What the speaker says before the task, by speaker (1-based) and a turn of phrase
# picked by the quest number so neighbouring quests do not repeat each other.
VOICE = {
"English": [["Chef, the valley is hungry!", "Good morning, chef! Here is today's job.", "The grill is hot and so is business.", "Let's keep the guests coming back."],
            ["I have a little challenge for you.", "You're doing great. Ready for more?", "Word of your steaks is spreading!", "One more thing for the restaurant's book:"],
            ["The elders are watching your kitchen.", "A true grill master never rests.", "Big appetites are coming our way.", "Show them what this restaurant can do!"],
            ["The temple spirits ask a favour.", "The stars say it's a good day to cook.", "An old legend tells of a chef like you.", "May the fire be with you, chef."]],
"JP": [["シェフ、谷のみんながお腹をすかせているよ！", "おはよう、シェフ！今日の仕事はこれ。", "グリルも商売も絶好調！", "お客さんにまた来てもらおう。"],
       ["ちょっとした挑戦があるんだ。", "いい調子！もっといける？", "あなたのステーキの噂が広まっているよ！", "お店の記録帳にもうひとつ："],
       ["長老たちがキッチンを見ているよ。", "本物のグリルマスターは休まない。", "腹ぺこのお客さんがやって来るよ。", "この店の実力を見せてあげよう！"],
       ["神殿の精霊からお願いがあるよ。", "星が言うには、今日は料理日和。", "古い伝説があなたのようなシェフを語っている。", "火の加護がありますように、シェフ。"]],
"Korean": [["셰프, 계곡이 배고파해요!", "좋은 아침이에요, 셰프! 오늘의 일이에요.", "그릴도 장사도 뜨거워요.", "손님들이 계속 찾아오게 해요."],
           ["작은 도전 과제가 있어요.", "아주 잘하고 있어요. 더 해볼까요?", "셰프의 스테이크 소문이 퍼지고 있어요!", "가게 기록장에 하나 더:"],
           ["장로들이 주방을 지켜보고 있어요.", "진정한 그릴 마스터는 쉬지 않아요.", "배고픈 손님들이 몰려와요.", "이 가게의 실력을 보여 줘요!"],
           ["신전의 정령이 부탁을 해요.", "별들이 오늘은 요리하기 좋은 날이래요.", "오래된 전설이 셰프 같은 요리사를 말해요.", "불의 가호가 함께하길, 셰프."]],
"Chinese_Traditional": [["主廚，山谷裡的大家都餓了！", "早安，主廚！這是今天的工作。", "烤架很熱，生意也很旺。", "讓客人一再光臨吧。"],
                        ["我有個小挑戰給你。", "你做得很好，還想再挑戰嗎？", "你的牛排名聲傳開了！", "餐廳紀錄簿上再添一筆："],
                        ["長老們正看著你的廚房。", "真正的烤肉大師從不休息。", "大胃王們要來了。", "讓大家看看這家餐廳的實力！"],
                        ["神殿的精靈有事相求。", "星星說今天是下廚的好日子。", "古老的傳說講述著像你一樣的主廚。", "願火焰與你同在，主廚。"]],
"Chinese_Simplified": [["主厨，山谷里的大家都饿了！", "早上好，主厨！这是今天的工作。", "烤架很热，生意也很旺。", "让客人一再光临吧。"],
                       ["我有个小挑战给你。", "你做得很好，还想再挑战吗？", "你的牛排名声传开了！", "餐厅记录簿上再添一笔："],
                       ["长老们正看着你的厨房。", "真正的烤肉大师从不休息。", "大胃王们要来了。", "让大家看看这家餐厅的实力！"],
                       ["神殿的精灵有事相求。", "星星说今天是下厨的好日子。", "古老的传说讲述着像你一样的主厨。", "愿火焰与你同在，主厨。"]],
"Indonesia_Ind": [["Koki, seisi lembah sedang lapar!", "Selamat pagi, koki! Ini tugas hari ini.", "Panggangan panas, bisnis pun ramai.", "Ayo buat tamu terus kembali."],
                  ["Aku punya tantangan kecil untukmu.", "Kerjamu bagus. Siap untuk lebih?", "Kabar steakmu menyebar ke mana-mana!", "Satu lagi untuk buku catatan restoran:"],
                  ["Para tetua memperhatikan dapurmu.", "Master panggang sejati tak pernah istirahat.", "Tamu-tamu lapar sedang menuju ke sini.", "Tunjukkan kehebatan restoran ini!"],
                  ["Roh kuil meminta bantuan.", "Kata bintang, hari ini hari baik untuk memasak.", "Legenda lama bercerita tentang koki sepertimu.", "Semoga api menyertaimu, koki."]],
"German_de": [["Chef, das ganze Tal hat Hunger!", "Guten Morgen, Chef! Das ist die Aufgabe für heute.", "Der Grill ist heiß und das Geschäft auch.", "Sorgen wir dafür, dass die Gäste wiederkommen."],
              ["Ich habe eine kleine Herausforderung für dich.", "Du machst das großartig. Bereit für mehr?", "Deine Steaks sprechen sich herum!", "Noch ein Eintrag für das Buch des Restaurants:"],
              ["Die Ältesten schauen in deine Küche.", "Ein echter Grillmeister ruht nie.", "Großer Hunger ist im Anmarsch.", "Zeig ihnen, was dieses Restaurant kann!"],
              ["Die Geister des Tempels bitten um einen Gefallen.", "Die Sterne sagen: ein guter Tag zum Kochen.", "Eine alte Sage erzählt von einem Chef wie dir.", "Möge das Feuer mit dir sein, Chef."]],
"Spanish": [["¡Chef, el valle tiene hambre!", "¡Buenos días, chef! Este es el trabajo de hoy.", "La parrilla está caliente y el negocio también.", "Hagamos que los clientes vuelvan."],
            ["Tengo un pequeño reto para ti.", "Lo haces genial. ¿Listo para más?", "¡La fama de tus filetes se extiende!", "Una cosa más para el libro del restaurante:"],
            ["Los ancianos observan tu cocina.", "Un verdadero maestro parrillero nunca descansa.", "Se acercan grandes apetitos.", "¡Demuéstrales lo que vale este restaurante!"],
            ["Los espíritus del templo piden un favor.", "Las estrellas dicen que hoy es buen día para cocinar.", "Una vieja leyenda habla de un chef como tú.", "Que el fuego te acompañe, chef."]],
}


def read_table(lang):
    table = {}
    with open(os.path.join(DATA, lang + ".txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("//") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            table[key.strip()] = value.lstrip("=").strip()
    return table


def quests():
    rows = []
    with open(TABLE, encoding="utf-8") as f:
        for r in csv.reader(f):
            if not r or r[0].startswith("#"):
                continue
            level, code, goal, _, _, speaker = (int(x) for x in r[:6])
            rows.append((level, code, goal, speaker))
    return rows


def block(lang):
    names = read_table(lang)
    lines = [BEGIN]
    for level, code, goal, speaker in quests():
        fam, target_key = family(code)
        title, task, task_one = TEXT[lang][fam]
        if fam == "build":
            target_key = target_key % goal
        target = names.get(target_key, "") if target_key else ""
        if target_key and not target:
            raise SystemExit("%s has no %s (quest %d)" % (lang, target_key, level))
        # The goal is filled in by the game ({0}), with the player's own separators; a
        # goal of one needs none, and every language writes it out alike.
        fill = {"t": target, "g": "1" if goal == 1 else "{0}"}
        text = task_one if goal == 1 and task_one else task
        voices = VOICE[lang][max(1, min(speaker, 4)) - 1]
        voice = voices[level % len(voices)]
        lines.append("Q.Title_%d = %s" % (level, title.format(**fill)))
        lines.append("Q.Story_%d = %s\\n%s" % (level, voice, text.format(**fill)))
    lines.append(END)
    return "\n".join(lines) + "\n"


def main():
    for lang in LANGS:
        path = os.path.join(DATA, lang + ".txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        start, end = text.find(BEGIN), text.find(END)
        if start >= 0 and end >= 0:
            # In place, so the other generated blocks keep their order.
            text = text[:start] + block(lang) + text[end + len(END):].lstrip("\n")
        else:
            if not text.endswith("\n"):
                text += "\n"
            text += block(lang)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
