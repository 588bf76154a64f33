object Root: TRoot
  Int8 = -5
  Int16 = 1000
  Int32 = -100000
  Int64 = 9223372036854775807
  Ext = 0.1
  Sing = 0.25s
  Curr = 12.3456c
  Dt = 45000.5d
  Ident = someIdent
  Dotted = Other.Thing
  F = False
  T = True
  N = nil
  U = Null
  Set1 = [a, b, c]
  Set0 = []
  Str = 'plain'
  Empty = ''
  Quote = ''''
  Ctl = #0#9'x'#127
  Wide = #8364' euro'
  Long = 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl' +
    'mnopqrstuvwxyz'
  Bin = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    2021}
  Bin0 = {}
  List0 = ()
  List = (
    1
    'two'
    (
      3
      four)
    [x])
  Coll0 = <>
  Coll = <
    item [0]
      A = 1
    end
    item
    end
    item [-3]
      B = <
        item
          C = 'nested'
        end>
    end>
  object Child1: TChild
  end
  inherited Child2: TChild [2]
    X = 1
  end
  inline Frame1: TFrameX
    object Inner: TInner
    end
  end
  object TNoName
  end
end
