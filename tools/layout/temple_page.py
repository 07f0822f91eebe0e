# Writes resources/Prefabs/Lobby/TemplePage.json, the temple page and its screens
# (construction, level screen, offering). Run from the top of the tree after changing
# the layout here: python3 tools/layout/temple_page.py
import json
BROWN="#3b2416"; ORANGE="#c4561a"
def node(name, pos, size, comps=None, children=None, anchor=(0.5,0), pivot=(0.5,0), active=True):
    n={"name":name,"rect":{"anchor":list(anchor),"pivot":list(pivot),"pos":list(pos),"size":list(size)}}
    if comps: n["components"]=comps
    if children: n["children"]=children
    if not active: n["active"]=False
    return n
def text(t="", size=26, color=BROWN, align="MiddleCenter", bold=False, key=None, wrap=True):
    c=[{"type":"Text","text":t,"size":size,"align":align,"color":color,"bold":bold,"wrap":wrap}]
    if key: c.append({"type":"Localize","key":key})
    return c
def img(sprite=None, color=None, raycast=False, **kw):
    c={"type":"Image","raycast":raycast}
    if sprite: c["sprite"]=sprite
    if color: c["color"]=color
    c.update(kw); return c
def button(name,pos,size,sprite="Texture/UI/btn_green",label=None,key=None,lsize=26,children=None,lcolor="#ffffff"):
    ch=[]
    if label is not None or key: ch.append(node("label",(0,0),size,text(label or "",lsize,lcolor,bold=True,key=key,wrap=False),anchor=(0.5,0.5),pivot=(0.5,0.5)))
    ch+= children or []
    return node(name,pos,size,[img(sprite,raycast=True),{"type":"Button","tint":True}],ch)
def msgbox(name="message", y=380):
    return node(name,(0,y),(600,100),[img("Texture/Lobby/message_box")],[node("text",(0,0),(560,90),text("",26,"#ffffff",bold=True),anchor=(0.5,0.5),pivot=(0.5,0.5))],active=False)
def close(y):
    return button("close_Button",(0,y),(240,60),"Texture/UI/btn_orange",key="ui_Close")

# ---------------- main view
units=[]
for i in range(20):
    col,row=i%5,i//5
    units.append(node("unit_%d"%i,(-256+col*128,14+row*96),(104,90),[img("Texture/Lobby/Temple/%d_Base"%(i+1),preserveAspect=True)]))
view=node("temple_View",(0,70),(640,400),[img(color="#f6e7c8")],
    units+[
    node("hammer",(0,0),(48,48),[img("Texture/Lobby/Temple/hammer")],active=False),
])
gauge=node("Build_Guage",(0,518),(640,60),None,[
    node("bar",(-110,6),(400,44),[img(color="#8a6a48")],[
        node("fill",(0,0),(400,44),[img(color="#6fbf4a")],anchor=(0,0),pivot=(0,0)),
        node("time",(0,0),(390,44),text("",22,"#ffffff",bold=True,wrap=False),anchor=(0.5,0.5),pivot=(0.5,0.5))],),
    button("main_Button",(210,0),(210,60),"Texture/UI/btn_green",children=[
        node("ing",(20,0),(150,56),text("",26,"#ffffff",bold=True,wrap=False),anchor=(0.5,0.5),pivot=(0.5,0.5)),
        node("ruby_icon",(-70,0),(36,36),[img("Texture/Icon/icon_Ruby")],anchor=(0.5,0.5),pivot=(0.5,0.5)),
        node("clear",(0,0),(200,56),text("",24,"#ffffff",bold=True,key="Menu_Complete",wrap=False),anchor=(0.5,0.5),pivot=(0.5,0.5))]),
],active=False)
buildbtn=button("build_Button",(0,586),(380,62),"Texture/UI/btn_orange",children=[
    node("caption",(0,0),(360,60),text("",30,"#ffffff",bold=True,key="Tem_Build_Menu_Text",wrap=False),anchor=(0.5,0.5),pivot=(0.5,0.5)),
    node("notice_Group",(180,-24),(36,36),[img("Texture/Lobby/red_dot")],anchor=(0.5,0.5),pivot=(0.5,0.5),active=False),
    node("Notice_Image",(-180,-24),(36,36),[img("Texture/Lobby/red_dot")],anchor=(0.5,0.5),pivot=(0.5,0.5),active=False)])
bonus=node("buff_Group",(0,652),(660,34),None,[
    # Two lines where a language's words are long ("Bonus waktu shift : + 39 detik").
    node("time",(-220,-8),(216,42),text("",17,BROWN,bold=True,wrap=True)),
    node("coin",(0,-8),(216,42),text("",17,BROWN,bold=True,wrap=True)),
    node("ruby",(220,-8),(216,42),text("",17,BROWN,bold=True,wrap=True))],active=False)
rewards=[]
icons=["Texture/Icon/icon_Sora","Texture/Icon/MeatGrade_1","Texture/Icon/icon_Ruby"]
for k in range(3):
    marks=[node("m%d"%j,(-85+j*17,94),(13,12),[img(color="#f0b030")],active=False) for j in range(11)]
    rewards.append(node("reward_%d"%k,(-216+k*216,690),(204,116),[img("Texture/UI/panel_cream",raycast=True),{"type":"Button","tint":True}],[
        node("icon",(0,6),(52,52),[img(icons[k],preserveAspect=True)]),
        node("amount",(0,58),(196,32),text("0",26,ORANGE,bold=True,wrap=False)),
        node("fill",(0,0),(204,116),None,marks,anchor=(0.5,0),pivot=(0.5,0))],active=False))
offering=button("offering_Button",(0,814),(320,50),"Texture/UI/btn_green",key="Tem_Offering_Button",lsize=24)
offering["active"]=False

# ---------------- construction confirmation
build_view=node("build_View",(0,0),(680,890),[img("Texture/UI/panel_cream",raycast=True)],[
    node("temple_Icon",(0,40),(220,190),[img("Texture/Lobby/Temple/1_Base",preserveAspect=True)]),
    node("temple_Name",(0,250),(620,50),text("",32,ORANGE,bold=True,wrap=False)),
    node("temple_Tip",(0,310),(600,170),text("",24,BROWN)),
    node("time_Title",(-150,500),(280,44),text("",24,BROWN,key="Tem_Build_Time",wrap=False)),
    node("temple_Build_Time",(150,500),(280,44),text("",26,BROWN,bold=True,wrap=False)),
    node("temple_Cost_Icon",(-80,560),(48,48),[img("Texture/Icon/icon_Sora",preserveAspect=True)]),
    node("temple_Cost",(40,560),(200,48),text("",30,ORANGE,bold=True,wrap=False)),
    button("ok_Button",(0,650),(300,70),"Texture/UI/btn_green",key="ui_Build",lsize=30),
    close(750), msgbox("message",400)],active=False)

# ---------------- level screen
tabs=[button("tab_%d"%t,(-240+t*160,70),(150,56),"Texture/UI/btn_orange_small",label=str(t+1),lsize=26,
    children=[node("selected",(0,0),(150,6),[img(color="#3b2416")],anchor=(0.5,1),pivot=(0.5,1),active=(t==0))]) for t in range(4)]
boxes=[]
for s in range(5):
    boxes.append(node("box_%d"%s,(0,140+s*128),(650,120),[img("Texture/UI/panel_cream")],[
        node("icon",(-262,12),(96,96),[img("Texture/Lobby/Temple/1_Base",preserveAspect=True)]),
        node("name",(-40,6),(340,32),text("",22,ORANGE,"MiddleLeft",True,wrap=False)),
        node("stat1",(-40,40),(340,26),text("",18,BROWN,"MiddleLeft",wrap=False)),
        node("stat2",(-40,66),(340,26),text("",18,BROWN,"MiddleLeft",wrap=False)),
        node("time",(-40,92),(340,24),text("",18,BROWN,"MiddleLeft",wrap=False)),
        button("button",(230,10),(170,100),"Texture/UI/btn_green",children=[
            node("title",(0,14),(160,30),text("",20,"#ffffff",bold=True,wrap=False),anchor=(0.5,0),pivot=(0.5,0)),
            node("unit",(-50,56),(30,30),[img("Texture/Icon/icon_Sora",preserveAspect=True)],anchor=(0.5,0),pivot=(0.5,0)),
            node("cost",(16,52),(120,36),text("",22,"#ffffff",bold=True,wrap=False),anchor=(0.5,0),pivot=(0.5,0))])]))
confirm=node("confirm_View",(0,260),(600,320),[img("Texture/UI/popup_frame",raycast=True)],[
    node("question",(0,30),(540,60),text("",26,BROWN,bold=True)),
    node("unit",(-70,110),(48,48),[img("Texture/Icon/icon_Ruby",preserveAspect=True)]),
    node("cost",(40,110),(200,48),text("",30,ORANGE,bold=True,wrap=False)),
    button("ok_Button",(-130,210),(220,70),"Texture/UI/btn_green",key="ui_OK"),
    button("cancel_Button",(130,210),(220,70),"Texture/UI/btn_orange",key="ui_Cancel")],active=False)
lv_view=node("lv_View",(0,0),(680,890),[img("Texture/UI/panel_cream",raycast=True)],[
    node("title",(0,10),(620,54),text("",34,BROWN,bold=True,key="Tem_Lv_Menu_Text",wrap=False))]+tabs+
    [node("list",(0,0),(680,890),None,boxes), close(792), confirm, msgbox("message",400)],active=False)

# ---------------- offering
otabs=[button("tab_%d"%t,(-160+t*320,70),(300,56),"Texture/UI/btn_orange_small",key="Offer_Tab_%d"%t,lsize=22,
    children=[node("selected",(0,0),(300,6),[img(color="#3b2416")],anchor=(0.5,1),pivot=(0.5,1),active=(t==0))]) for t in range(2)]
oboxes=[]
for b in range(5):
    oboxes.append(node("box_%d"%b,(0,0+b*86),(640,80),[img("Texture/UI/panel_cream")],[
        node("icon",(-270,10),(60,60),[img("Texture/Icon/icon_Sora",preserveAspect=True)]),
        node("stock",(-150,0),(170,80),text("",20,BROWN,"MiddleLeft",wrap=False)),
        button("left",(40,10),(70,60),"Texture/UI/btn_orange_small",label="-",lsize=36),
        node("count",(150,10),(140,60),text("0",28,ORANGE,bold=True,wrap=False)),
        button("right",(260,10),(70,60),"Texture/UI/btn_green_small",label="+",lsize=36)]))
result=node("result_View",(0,200),(640,430),[img("Texture/UI/popup_frame")],[
    node("icon",(0,70),(110,110),[img("Texture/Icon/icon_Ruby",preserveAspect=True)]),
    node("count",(0,190),(500,70),text("",48,ORANGE,bold=True,wrap=False)),
    node("range",(0,264),(560,40),text("",24,BROWN,wrap=False)),
    button("collect_Button",(0,318),(300,70),"Texture/UI/btn_green",key="ui_Collect")],active=False)
offer_view=node("offer_View",(0,0),(680,890),[img("Texture/UI/panel_cream",raycast=True)],[
    node("title",(0,10),(620,54),text("",34,BROWN,bold=True,key="Tem_Offering_Button",wrap=False))]+otabs+[
    node("toolTip",(0,134),(620,60),text("",20,BROWN)),
    node("boxes",(0,200),(640,430),None,oboxes),
    result,
    node("range",(-110,642),(400,50),text("",22,BROWN,wrap=False)),
    node("unit_Icon",(130,646),(40,40),[img("Texture/Icon/icon_Ruby",preserveAspect=True)]),
    button("start_Button",(0,700),(320,70),"Texture/UI/btn_green",key="Tem_Offering_Start",lsize=28),
    close(792), msgbox("message",400)],active=False)

page={"name":"TemplePage","stretch":True,"components":[{"type":"TemplePage"}],"children":[
    node("board",(0,0),(680,890),[img("Texture/UI/panel_cream")],[
        node("title",(0,8),(620,56),text("Temple",40,BROWN,bold=True,key="ui_Tab_Temple",wrap=False)),
        view,
        node("building_Name",(0,476),(640,40),text("",26,ORANGE,bold=True,wrap=False)),
        node("angel",(0,470),(640,50),None,[node("icon",(-278,1),(48,48),[img("Texture/Lobby/Temple/angel",preserveAspect=True)]),node("tip",(28,0),(556,50),text("",20,BROWN))]),
        gauge, buildbtn, bonus]+rewards+[offering, build_view, lv_view, offer_view, msgbox("message",360)],
        anchor=(0.5,0.5),pivot=(0.5,0.5))]}
json.dump(page,open("resources/Prefabs/Lobby/TemplePage.json","w"),indent=1,ensure_ascii=False)
